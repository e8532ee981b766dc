// The mix: music copied frame for frame, clicks added on top, held within 16 bits.
#include "sound/mixer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace quillforge {
namespace {

// A 2 kHz tone from its peak, dying away by e every 1.5 ms: short and sharp, heard over music.
std::vector<std::int16_t> MakeClick(std::int16_t level) {
  constexpr double kPitch = 2000;
  constexpr double kDecayFrames = 72;
  std::vector<std::int16_t> click(kClickFrames);
  for (std::int64_t i = 0; i < kClickFrames; ++i) {
    const double t = static_cast<double>(i);
    const double value = level * std::exp(-t / kDecayFrames) *
                         std::cos(2 * std::numbers::pi * kPitch * t / kOutputRate);
    click[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(std::lround(value));
  }
  return click;
}

std::int16_t Held(std::int32_t value) {
  return static_cast<std::int16_t>(std::clamp<std::int32_t>(value, INT16_MIN, INT16_MAX));
}

}  // namespace

const std::vector<std::int16_t>& ClickSound(ClickKind kind) {
  static const std::array<std::vector<std::int16_t>, 3> clicks{
      MakeClick(kStepClickLevel), MakeClick(kJumpClickLevel), MakeClick(kBeatClickLevel)};
  return clicks[static_cast<std::size_t>(kind)];
}

std::vector<std::int16_t> MixPlan(const PlayPlan& plan, const DecodedMusic* music) {
  const std::int64_t length = std::max<std::int64_t>(plan.length, 0);
  std::vector<std::int16_t> out(static_cast<std::size_t>(length * kOutputChannels));
  if (music != nullptr) {
    // Output frames first..last carry music frames first + music_first_frame onwards.
    const std::int64_t first = std::clamp<std::int64_t>(-plan.music_first_frame, 0, length);
    const std::int64_t last =
        std::clamp<std::int64_t>(music->frames() - plan.music_first_frame, first, length);
    if (last > first) {
      const auto from = music->samples.begin() + (first + plan.music_first_frame) * kOutputChannels;
      std::copy(from, from + (last - first) * kOutputChannels,
                out.begin() + first * kOutputChannels);
    }
  }
  for (const Click& click : plan.clicks) {
    const std::vector<std::int16_t>& sound = ClickSound(click.kind);
    const std::int64_t start = std::max<std::int64_t>(click.sample, 0);
    const std::int64_t end = std::min<std::int64_t>(click.sample + kClickFrames, length);
    for (std::int64_t frame = start; frame < end; ++frame) {
      const std::int32_t value = sound[static_cast<std::size_t>(frame - click.sample)];
      for (int channel = 0; channel < kOutputChannels; ++channel) {
        std::int16_t& sample = out[static_cast<std::size_t>(frame * kOutputChannels + channel)];
        sample = Held(sample + value);
      }
    }
  }
  return out;
}

}  // namespace quillforge
