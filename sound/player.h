// Playing a measure of the chart in the window: the plan, the mix and the stream in one call, and
// the row heard now.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "model/chart.h"
#include "sound/decoded_music.h"
#include "sound/play_plan.h"
#include "sound/play_speed.h"
#include "sound/song_timing.h"
#include "sound/sound_output.h"
#include "sound/stretch_ahead.h"

namespace quillforge {

class Player : public QObject {
  Q_OBJECT

 public:
  explicit Player(QObject* parent = nullptr);
  ~Player() override;

  // Plays the measure labelled measure_no after one measure of lead-in (the measure before it,
  // with its chart line's arrows): the music from the matching time when decoded (music may be
  // null), a click on every row with arrows, and while the song has no music file
  // (has_music_file false) a quiet click on each beat. With loop the measure repeats, the lead-in
  // only the first time, until Stop. Replaces a play under way. A plan that cannot be made
  // (kLongestPlaySeconds) emits Failed with the reason and plays nothing. The timing must be
  // playable (MakePlayable). Below full speed, music not stretched ahead (Prepare) is stretched
  // on a thread of its own first and the play starts once it is ready: the call never waits.
  void PlayMeasure(const StepsOfMeasure& steps_of, std::int32_t measure_no, const SongTiming& timing,
                   bool has_music_file, std::shared_ptr<const DecodedMusic> music, bool loop);
  // Plays the music alone, once, from start_seconds for length_seconds (silence where there is
  // no music there, or none decoded). Replaces a play under way; a part no play can hold emits
  // Failed with the reason.
  void PlayMusic(double start_seconds, double length_seconds,
                 std::shared_ptr<const DecodedMusic> music);
  // While a measure loops: its next pass plays the same measure with this song, without a break
  // (the sound goes on, the row heard follows the new timing from that pass on); a renewal made
  // before that pass replaces an earlier one. Below full speed the music is stretched on a thread
  // of its own first (a third of a second a measure at 50 %), so the pass that takes it may be
  // a later one; the window goes on meanwhile. A timing whose plan cannot be made emits Failed
  // and the loop goes on as it is. Nothing otherwise: a play without loop ends as it began.
  void Renew(const SongTiming& timing, bool has_music_file,
             std::shared_ptr<const DecodedMusic> music);
  // The speed of the plays from now on (IsPlaySpeed; anything else is ignored): a play setting,
  // not the song's, so nothing to undo or keep. A loop under way takes it from its next pass,
  // as it takes a renewal; a play without loop ends at the speed it began with.
  void SetSpeed(int percent);
  int speed() const { return speed_percent_; }
  // Below full speed: stretches the music a play of the measure would stretch, on a thread of its
  // own, so that PlayMeasure finds it ready (the steps do not matter to it); a play stretches
  // what it does not find. Nothing at full speed or without music.
  void Prepare(std::int32_t measure_no, const SongTiming& timing,
               std::shared_ptr<const DecodedMusic> music);
  void Stop();
  // A play asked for is waiting for its music's stretch before it starts.
  bool Preparing() const { return pending_ && pending_->fresh; }
  // The row reaching the speaker now; nothing while no play is under way (stopped, never
  // started, or played to its end).
  std::optional<HeardRow> Heard() const;

 signals:
  // No sound server or device (once), or a measure that cannot be played; for the user.
  void Failed(const QString& message);
  // The row heard may have moved on (Heard); at most every few milliseconds while a play sounds.
  void Moved();
  // The play ended by itself: heard to its end, or it could not sound or be planned (then before
  // the call that asked for it returns). Once a play; never for one ended by Stop or replaced.
  void Ended();

 private:
  // Mixes the plan made now and hands it to the stream; a plan that cannot be made says why.
  void Play(const std::function<PlayPlan()>& make_plan, std::shared_ptr<const DecodedMusic> music,
            bool loop);
  // Hands a plan to the output, as a new play (fresh) or as a loop's next pass; while the music
  // it needs stretched is not ready, keeps it until it is (a new play stops the one before now).
  void Hand(PlayPlan plan, std::shared_ptr<const DecodedMusic> music, bool fresh);
  // Mixes the plan and starts it on the output.
  void Start(PlayPlan plan, const std::shared_ptr<const DecodedMusic>& music);
  // Mixes the renewed pass and queues it on the output.
  void QueueRenewal(PlayPlan plan, const std::shared_ptr<const DecodedMusic>& music);
  // Hands over the plan waiting for its stretch once that is ready.
  void HandPendingWhenReady();
  // The plan's sound: below full speed over the music stretched ahead, or stretched now.
  std::vector<std::int16_t> Mix(const PlayPlan& plan,
                                const std::shared_ptr<const DecodedMusic>& music);

  // A part of the play under one plan, from a frame of the play on: the first plays the whole
  // plan, one that took over at a wrap starts at its loop start.
  struct Segment {
    PlayPlan plan;
    std::int64_t from_frame = 0;
    bool took_over = false;
  };
  // The segment the frame played falls in. Heard() is const to its callers; it moves the
  // segments on as the output reports take-overs, hence the mutable members.
  const Segment* SegmentAt(std::int64_t frame) const;

  SoundOutput output_;
  mutable std::vector<Segment> segments_;
  // Renewals handed to the output that have not taken over yet, by number.
  mutable std::map<std::int64_t, PlayPlan> queued_;
  std::int64_t last_number_ = 0;
  bool loop_ = false;
  // What the looping measure is and what it plays with, for a renewal.
  StepsOfMeasure steps_of_;
  std::int32_t measure_no_ = 1;
  SongTiming timing_;
  bool has_music_file_ = false;
  std::shared_ptr<const DecodedMusic> music_;
  int speed_percent_ = kFullSpeedPercent;
  StretchAhead ahead_;
  // A slower play or loop pass waiting for its music's stretch, and the timer that looks for it.
  struct Pending {
    PlayPlan plan;
    std::shared_ptr<const DecodedMusic> music;
    bool fresh = false;  // a new play, not a loop's next pass
  };
  std::optional<Pending> pending_;
  QTimer pending_check_;
};

}  // namespace quillforge
