// Music made in the test whose tempo and first beat are known exactly: a drum pattern, noise,
// silence, as the decoder would hand them over (48 kHz stereo).
#pragma once

#include <cstdint>

#include "sound/decoded_music.h"

namespace quillforge::testing {

// A kick (a falling sine after a click) on every beat from first_beat on, a soft hat (a burst of
// noise) on the eighths between; `seconds` of music in all.
DecodedMusic DrumMusic(double bpm, double first_beat, double seconds);
// White noise at about -12 dB, from a fixed seed.
DecodedMusic NoiseMusic(double seconds, std::uint32_t seed = 1);
DecodedMusic SilentMusic(double seconds);

}  // namespace quillforge::testing
