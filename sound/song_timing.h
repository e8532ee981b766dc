// The song's timing: where each beat falls in the music, from the offset, BPM changes and stops.
#pragma once

#include <string_view>
#include <vector>

namespace quillforge {

// From its beat on, the song runs at bpm beats a minute.
struct TempoChange {
  double beat = 0;
  double bpm = 120;
};

// At its beat the song holds still for seconds; a row on that very beat sounds before the hold.
struct TimingStop {
  double beat = 0;
  double seconds = 0;
};

// As a simfile states it: beat 0 falls -offset seconds into the music (.sm's #OFFSET), then the
// tempo changes and stops. The first tempo also holds before its beat (a lead-in before beat 0).
struct SongTiming {
  double offset = 0;
  std::vector<TempoChange> bpms{TempoChange{}};
  std::vector<TimingStop> stops;
};

// What the engine can play of a timing: its changes in beat order; left out are tempos that are
// not a positive finite number (an .ssc's negative BPMs, say) and stops that are not a positive
// finite length at a beat from 0 on. With no usable tempo it runs at 120 BPM. dropped tells
// whether anything was left out, so the caller can say so once.
// What the user is told, once, when a timing holds what is not played.
inline constexpr std::string_view kUnplayedTimingText =
    "この曲の .ssc のﾃﾞｨﾚｲ、ﾜｰﾌﾟと負の BPM は再生されません";

struct PlayableTiming {
  SongTiming timing;
  bool dropped = false;
};
PlayableTiming MakePlayable(const SongTiming& timing);

// The music's time in seconds at which the beat sounds, as the games place rows: the tempos
// integrated from beat 0 on (backwards before it), and every stop strictly before the beat added.
// The timing must be playable (MakePlayable).
double SecondsAtBeat(const SongTiming& timing, double beat);

}  // namespace quillforge
