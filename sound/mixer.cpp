// The mix: music copied frame for frame (or stretched, slower), clicks added on top, held within
// 16 bits.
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
    // Frame 0 is exactly level, as both factors are 1 there; at the last frame, 479, a level of
    // 12000 is down to about 15, so the cut-off leaves hardly a step.
    const double value = level * std::exp(-t / kDecayFrames) *
                         std::cos(2 * std::numbers::pi * kPitch * t / kOutputRate);
    click[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(std::lround(value));
  }
  return click;
}

std::int16_t Held(std::int32_t value) {
  return static_cast<std::int16_t>(std::clamp<std::int32_t>(value, INT16_MIN, INT16_MAX));
}

// Music frame i + music_first_frame under output frame i, for the output frames first.. that
// out holds; out is silent to begin with.
void CopyMusic(const PlayPlan& plan, const DecodedMusic& music, std::int64_t first,
               std::span<std::int16_t> out) {
  const std::int64_t end = first + static_cast<std::int64_t>(out.size() / kOutputChannels);
  // With music_first_frame -100, 150 frames of music and a 256-frame piece from 0, from is 100 and
  // to is 250: output frames 0 to 99 and 250 to 255 stay silent.
  const std::int64_t from = std::clamp<std::int64_t>(-plan.music_first_frame, first, end);
  const std::int64_t to =
      std::clamp<std::int64_t>(music.frames() - plan.music_first_frame, from, end);
  // For a piece wholly outside the music both bounds meet, and the source iterator must not even
  // be formed, as it could lie outside the samples.
  if (to > from) {
    const auto source = music.samples.begin() + (from + plan.music_first_frame) * kOutputChannels;
    std::copy(source, source + (to - from) * kOutputChannels,
              out.begin() + (from - first) * kOutputChannels);
  }
}

// Needs plan.clicks sorted by sample, for the binary search and for stopping at the first click
// past the piece. With first 1000 the search starts at sample 521, whose last frame is 1000; a
// click at 520 ended at 999.
void AddClicks(const PlayPlan& plan, std::int64_t first, std::span<std::int16_t> out) {
  const std::int64_t end = first + static_cast<std::int64_t>(out.size() / kOutputChannels);
  // The clicks sounding in these frames: those starting less than a click's length before them.
  const auto sounding = std::lower_bound(
      plan.clicks.begin(), plan.clicks.end(), first - kClickFrames + 1,
      [](const Click& click, std::int64_t sample) { return click.sample < sample; });
  for (auto click = sounding; click != plan.clicks.end() && click->sample < end; ++click) {
    const std::vector<std::int16_t>& sound = ClickSound(click->kind);
    const std::int64_t start = std::max<std::int64_t>(click->sample, first);
    const std::int64_t stop = std::min({click->sample + kClickFrames, end, plan.length});
    for (std::int64_t frame = start; frame < stop; ++frame) {
      const std::int32_t value = sound[static_cast<std::size_t>(frame - click->sample)];
      for (int channel = 0; channel < kOutputChannels; ++channel) {
        std::int16_t& sample =
            out[static_cast<std::size_t>((frame - first) * kOutputChannels + channel)];
        // Held after each click, not once at the end, so the order of overlapping clicks can
        // matter: 30000 + 12000 is held at 32767 before the next is added.
        sample = Held(sample + value);
      }
    }
  }
}

}  // namespace

const std::vector<std::int16_t>& ClickSound(ClickKind kind) {
  // Built on the first call and kept, so the returned references stay valid; the entries must
  // stand in ClickKind's numeric order, because kind is the index.
  static const std::array<std::vector<std::int16_t>, 3> clicks{
      MakeClick(kStepClickLevel), MakeClick(kJumpClickLevel), MakeClick(kBeatClickLevel)};
  return clicks[static_cast<std::size_t>(kind)];
}

std::vector<std::int16_t> MixPlan(const PlayPlan& plan, const DecodedMusic* music) {
  const std::int64_t length = std::max<std::int64_t>(plan.length, 0);
  std::vector<std::int16_t> out(static_cast<std::size_t>(length * kOutputChannels));
  PlanMix(plan, music).Next(out);
  return out;
}

std::vector<std::int16_t> MixPlanOver(const PlayPlan& plan, const DecodedMusic& stretched) {
  // Output frame i carries frame i of the stretched span.
  PlayPlan aligned = plan;
  // The stretched music already begins at the plan's start, and full speed keeps PlanMix from
  // stretching it a second time.
  aligned.music_first_frame = 0;
  aligned.speed_percent = kFullSpeedPercent;
  return MixPlan(aligned, &stretched);
}

void MixPlanFrames(const PlayPlan& plan, const DecodedMusic* music, std::int64_t first,
                   std::span<std::int16_t> out) {
  // Clearing comes first because CopyMusic leaves frames without music untouched and AddClicks
  // adds to what is there; clicks come last, since the copy would overwrite them.
  std::fill(out.begin(), out.end(), std::int16_t{0});
  if (music != nullptr) CopyMusic(plan, *music, first, out);
  AddClicks(plan, first, out);
}

PlanMix::PlanMix(const PlayPlan& plan, const DecodedMusic* music) : plan_(plan), music_(music) {
  if (music_ != nullptr && plan_.speed_percent != kFullSpeedPercent) {
    stretch_ = std::make_unique<MusicStretch>(*music_, plan_.music_first_frame, plan_.length,
                                              plan_.speed_percent);
  }
}

PlanMix::~PlanMix() = default;

void PlanMix::Next(std::span<std::int16_t> out) {
  if (stretch_) {
    stretch_->Read(out);
    AddClicks(plan_, next_frame_, out);
  } else {
    MixPlanFrames(plan_, music_, next_frame_, out);
  }
  // Counts whole frames, 1024 values being 512, so that the next piece's music and clicks follow
  // on without a gap.
  next_frame_ += static_cast<std::int64_t>(out.size() / kOutputChannels);
}

}  // namespace quillforge
