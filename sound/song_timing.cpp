// Beats to seconds through the tempo changes and stops, as a dance game places its rows.
#include "sound/song_timing.h"

#include <algorithm>
#include <cmath>

namespace quillforge {

double SecondsAtBeat(const SongTiming& timing, double beat) {
  const std::vector<BeatValue>& bpms = timing.bpms;
  double seconds = -timing.offset;
  // The tempo in force at beat 0 runs before it too.
  std::size_t current = 0;
  while (current + 1 < bpms.size() && bpms[current + 1].beat <= 0) ++current;
  if (beat <= 0) {
    const double first_bpm = bpms.empty() ? 120 : bpms[current].value;
    seconds += beat * 60 / first_bpm;
  } else {
    double at = 0;
    for (std::size_t i = current; i < bpms.size() && at < beat; ++i) {
      const double until = i + 1 < bpms.size() ? std::min(bpms[i + 1].beat, beat) : beat;
      if (until > at) {
        seconds += (until - at) * 60 / bpms[i].value;
        at = until;
      }
    }
  }
  for (const BeatValue& stop : timing.stops) {
    if (stop.beat >= beat) break;
    seconds += stop.value;
  }
  return seconds;
}

}  // namespace quillforge
