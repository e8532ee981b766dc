// The song's timing in seconds: where each beat falls in the music.
#pragma once

#include <string_view>

#include "formats/beat_timing.h"

namespace quillforge {

// What the user is told, once, when a timing holds what is not played.
inline constexpr std::string_view kUnplayedTimingText =
    "この曲の .ssc のﾃﾞｨﾚｲ、ﾜｰﾌﾟと負の BPM は再生されません";

// The music's time in seconds at which the beat sounds, as the games place rows: the tempos
// integrated from beat 0 on (backwards before it), and every stop strictly before the beat added.
// The timing must be playable (MakePlayable).
double SecondsAtBeat(const SongTiming& timing, double beat);

}  // namespace quillforge
