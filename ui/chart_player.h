// Playing in the window: the chart's song (its music decoded ahead, on the decoder's thread),
// keypad * and keypad -, the row being heard for the cursor line, and the sound's messages.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "document/chart_song.h"
#include "model/chart.h"
#include "sound/music_decoder.h"
#include "sound/player.h"
#include "sound/song_timing.h"

class QWidget;

namespace quillforge {

class ChartPlayer {
 public:
  // heard_changed runs on the window's thread whenever the row being heard changes, and once
  // when a play ends, so the window can draw the cursor line again.
  ChartPlayer(QWidget* window, std::function<void()> heard_changed);

  // The song plays from the next play on, and a loop under way plays it from its next pass; its
  // music is decoded now when it is another file.
  void SetSong(const ChartSong& song);
  // Plays the measure labelled measure_no after a measure of lead-in, once or in a loop. The
  // music plays once decoded; until then the ticks play alone.
  void Play(const StepsOfMeasure& steps_of, std::int32_t measure_no, bool loop);
  // The song list's part of the music as given (the song form's values, before they are set),
  // once; silence until the music is decoded.
  void PlaySample(double start_seconds, double length_seconds);
  void Stop();
  // The play's speed, held by the player: a step slower or faster, from the next play on and for
  // a loop from its next pass.
  void StepSpeed(bool faster);
  // Below full speed: the music of a play of the measure is stretched ahead, so that keypad *
  // sounds at once.
  void Prepare(std::int32_t measure_no);
  int speed() const { return player_.speed(); }
  bool playing() const { return playing_; }
  // The row of the measure labelled measure_no that is being heard; nothing in its lead-in and
  // while nothing plays.
  std::optional<int> RowHeard(std::int32_t measure_no) const;

 private:
  // A play is being handed over: the row heard is followed from now until it ends.
  void StartFollowing();
  void Follow();
  void Ended();

  QWidget* window_;
  std::function<void()> heard_changed_;
  Player player_;
  MusicDecoder decoder_;
  ChartSong song_;
  std::string decoding_;  // the music file handed to the decoder
  bool timing_told_ = false;
  bool playing_ = false;
  std::optional<HeardRow> heard_;
};

}  // namespace quillforge
