// A song decoded for playing: 48 kHz 16-bit stereo frames, ready to mix.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quillforge {

struct DecodedMusic {
  // Interleaved left, right; frame f is samples[2f] and samples[2f + 1]. A mono file is on both.
  std::vector<std::int16_t> samples;
  // The user's message when the file ends before its song does (the samples are what it holds):
  // the file, the song's length where the header states it, and how much of it there is.
  std::optional<std::string> ends_early;

  std::int64_t frames() const { return static_cast<std::int64_t>(samples.size() / 2); }
};

}  // namespace quillforge
