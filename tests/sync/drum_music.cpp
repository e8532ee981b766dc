// The sounds are made sample by sample; each hit starts at the sample nearest its time.
#include "tests/sync/drum_music.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "sound/play_plan.h"

namespace quillforge::testing {
namespace {

// Builds each song as a mono buffer of doubles, adds the sounds into it, and converts it at the
// end to 16-bit stereo. The noise generators have fixed seeds or take one from the caller, so
// equal arguments give equal music. Positions are computed from seconds and the output rate only
// when a sound is placed.
constexpr double kKickSeconds = 0.15;
constexpr double kHatSeconds = 0.04;
constexpr std::size_t kClickFrames = 96;

// Adds to what is there, so overlapping sounds sum. Whatever runs past the end of the song is
// dropped, and start must not be negative.
void Mix(std::vector<double>& song, std::int64_t start, const std::vector<double>& sound) {
  for (std::size_t i = 0; i < sound.size(); ++i) {
    const std::size_t at = static_cast<std::size_t>(start) + i;
    if (at < song.size()) song[at] += sound[i];
  }
}

DecodedMusic Stereo(const std::vector<double>& mono) {
  DecodedMusic music;
  music.samples.reserve(mono.size() * 2);
  for (const double value : mono) {
    // Clamping comes first because summed sounds may pass full scale, which would not fit in 16
    // bits.
    const auto sample =
        static_cast<std::int16_t>(std::lround(std::clamp(value, -1.0, 1.0) * 32767));
    music.samples.push_back(sample);
    music.samples.push_back(sample);
  }
  return music;
}

}  // namespace

DecodedMusic DrumMusic(double bpm, double first_beat, double seconds) {
  std::vector<double> kick(static_cast<std::size_t>(kKickSeconds * kOutputRate));
  double phase = 0;
  for (std::size_t i = 0; i < kick.size(); ++i) {
    const double t = static_cast<double>(i) / kOutputRate;
    // The pitch falls from 120 Hz to 45 Hz. Summing the phase step by step keeps the sine
    // continuous while its frequency changes.
    phase += 2 * std::numbers::pi * (45 + 75 * (1 - t / kKickSeconds)) / kOutputRate;
    kick[i] = 0.8 * std::sin(phase) * (1 - t / kKickSeconds);
  }
  // The beater's click: a few milliseconds of noise at the kick's start.
  std::mt19937 click_noise(3);
  std::uniform_real_distribution<double> click(-0.3, 0.3);
  for (std::size_t i = 0; i < kClickFrames; ++i) {
    kick[i] += click(click_noise) * (1 - static_cast<double>(i) / kClickFrames);
  }
  std::vector<double> hat(static_cast<std::size_t>(kHatSeconds * kOutputRate));
  std::mt19937 random(7);
  std::uniform_real_distribution<double> noise(-0.04, 0.04);
  for (std::size_t i = 0; i < hat.size(); ++i) {
    hat[i] = noise(random) * (1 - static_cast<double>(i) / static_cast<double>(hat.size()));
  }
  std::vector<double> song(static_cast<std::size_t>(seconds * kOutputRate));
  const double beat = 60.0 / bpm;
  // The time stays unrounded and each hit is rounded on its own, so rounding errors don't add up
  // over a long song.
  for (double time = first_beat; time < seconds; time += beat) {
    Mix(song, std::llround(time * kOutputRate), kick);
    Mix(song, std::llround((time + beat / 2) * kOutputRate), hat);
  }
  return Stereo(song);
}

DecodedMusic NoiseMusic(double seconds, std::uint32_t seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> noise(-0.25, 0.25);
  std::vector<double> song(static_cast<std::size_t>(seconds * kOutputRate));
  for (double& value : song) value = noise(random);
  return Stereo(song);
}

DecodedMusic SilentMusic(double seconds) {
  return Stereo(std::vector<double>(static_cast<std::size_t>(seconds * kOutputRate)));
}

}  // namespace quillforge::testing
