// What of a song's timing a play can use.
#include "formats/beat_timing.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace quillforge {

// Beats 8, -4, 0, 4 with usable values sort to indexes 1, 2, 3, 0; index 1 is then dropped as
// superseded at beat 0, leaving 2, 3, 0.
std::vector<std::size_t> PlayedBpms(const std::vector<BeatValue>& bpms) {
  std::vector<std::size_t> played;
  for (std::size_t i = 0; i < bpms.size(); ++i) {
    const BeatValue& bpm = bpms[i];
    // Leaving out NaN beats also keeps the sort below valid, as they have no consistent order.
    if (std::isfinite(bpm.beat) && std::isfinite(bpm.value) && bpm.value > 0) played.push_back(i);
  }
  // Stable, so of two BPMs on the same beat the one written later stays later, and wins at beat 0.
  std::stable_sort(played.begin(), played.end(),
                   [&](std::size_t a, std::size_t b) { return bpms[a].beat < bpms[b].beat; });
  const auto after_zero = std::find_if(played.begin(), played.end(),
                                       [&](std::size_t i) { return bpms[i].beat > 0; });
  // When every BPM starts after beat 0, or none is left, there is no earlier element for std::prev
  // to reach and nothing to erase.
  if (after_zero != played.begin()) played.erase(played.begin(), std::prev(after_zero));
  return played;
}

std::optional<double> BpmAtBeatZero(const std::vector<BeatValue>& bpms) {
  const std::vector<std::size_t> played = PlayedBpms(bpms);
  if (played.empty()) return std::nullopt;
  return bpms[played.front()].value;
}

PlayableTiming MakePlayable(const SongTiming& timing) {
  PlayableTiming result;
  result.timing.offset = std::isfinite(timing.offset) ? timing.offset : 0;
  result.dropped = !std::isfinite(timing.offset);
  // A fresh SongTiming already holds 120 at beat 0, which would otherwise stay ahead of the song's
  // own BPMs.
  result.timing.bpms.clear();
  for (const std::size_t i : PlayedBpms(timing.bpms)) result.timing.bpms.push_back(timing.bpms[i]);
  // What is not a tempo is left out and said; BPMs before the one in force at beat 0 go
  // without a word, as they never sound in the games either.
  result.dropped = result.dropped || std::any_of(timing.bpms.begin(), timing.bpms.end(),
                                                 [](const BeatValue& bpm) {
                                                   return !std::isfinite(bpm.beat) ||
                                                          !std::isfinite(bpm.value) ||
                                                          bpm.value <= 0;
                                                 });
  if (result.timing.bpms.empty()) {
    result.timing.bpms.push_back({0, kBpmWithoutTempo});
  } else {
    // BPMs at beats -4 and 4 become 0 and 4; the list now has a first entry at beat 0 in either
    // branch.
    result.timing.bpms.front().beat = 0;
  }
  for (const BeatValue& stop : timing.stops) {
    if (std::isfinite(stop.beat) && stop.beat >= 0 && std::isfinite(stop.value) &&
        stop.value > 0) {
      result.timing.stops.push_back(stop);
    } else if (stop.value != 0) {
      // Reached by negative and NaN lengths, and by a positive stop before beat 0 too.
      result.dropped = true;
    }
  }
  // Stops on the same beat stay separate, in the order written.
  std::stable_sort(result.timing.stops.begin(), result.timing.stops.end(),
                   [](const BeatValue& a, const BeatValue& b) { return a.beat < b.beat; });
  return result;
}

}  // namespace quillforge
