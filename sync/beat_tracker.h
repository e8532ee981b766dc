// The beats and the onsets of decoded music, from aubio's beat tracker and onset detector.
#pragma once

#include <atomic>
#include <functional>
#include <optional>
#include <vector>

#include "sound/decoded_music.h"

namespace quillforge {

struct TrackedBeats {
  std::vector<double> beats;   // seconds into the music, in time order
  std::vector<double> onsets;  // the same
};

// Called now and then with the share of the music gone through, 0 to 1.
using ProgressFunction = std::function<void(double done)>;

// Both with aubio's spectral-flux detector at a hop of 256 frames (5.3 ms at 48 kHz) over the
// mix of both channels; the beats moved earlier by the tracker's measured lateness. Nothing when
// cancel turns true.
std::optional<TrackedBeats> TrackBeats(const DecodedMusic& music,
                                       const std::atomic<bool>* cancel = nullptr,
                                       const ProgressFunction& progress = {});

}  // namespace quillforge
