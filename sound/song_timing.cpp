// Beats to seconds through the tempo changes and stops, as a dance game places its rows.
#include "sound/song_timing.h"

#include <algorithm>
#include <cmath>

namespace quillforge {

PlayableTiming MakePlayable(const SongTiming& timing) {
  PlayableTiming result;
  result.timing.offset = std::isfinite(timing.offset) ? timing.offset : 0;
  result.timing.bpms.clear();
  for (const TempoChange& change : timing.bpms) {
    if (std::isfinite(change.beat) && std::isfinite(change.bpm) && change.bpm > 0) {
      result.timing.bpms.push_back(change);
    } else {
      result.dropped = true;
    }
  }
  for (const TimingStop& stop : timing.stops) {
    if (std::isfinite(stop.beat) && stop.beat >= 0 && std::isfinite(stop.seconds) &&
        stop.seconds > 0) {
      result.timing.stops.push_back(stop);
    } else if (stop.seconds != 0) {
      result.dropped = true;
    }
  }
  if (result.timing.bpms.empty()) result.timing.bpms.push_back(TempoChange{});
  const auto by_beat = [](const auto& a, const auto& b) { return a.beat < b.beat; };
  std::stable_sort(result.timing.bpms.begin(), result.timing.bpms.end(), by_beat);
  std::stable_sort(result.timing.stops.begin(), result.timing.stops.end(), by_beat);
  return result;
}

double SecondsAtBeat(const SongTiming& timing, double beat) {
  const std::vector<TempoChange>& bpms = timing.bpms;
  double seconds = -timing.offset;
  // The tempo in force at beat 0 runs before it too.
  std::size_t current = 0;
  while (current + 1 < bpms.size() && bpms[current + 1].beat <= 0) ++current;
  if (beat <= 0) {
    const double first_bpm = bpms.empty() ? 120 : bpms[current].bpm;
    seconds += beat * 60 / first_bpm;
  } else {
    double at = 0;
    for (std::size_t i = current; i < bpms.size() && at < beat; ++i) {
      const double until = i + 1 < bpms.size() ? std::min(bpms[i + 1].beat, beat) : beat;
      if (until > at) {
        seconds += (until - at) * 60 / bpms[i].bpm;
        at = until;
      }
    }
  }
  for (const TimingStop& stop : timing.stops) {
    if (stop.beat >= beat) break;
    seconds += stop.seconds;
  }
  return seconds;
}

}  // namespace quillforge
