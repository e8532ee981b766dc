// The stretch: the music's span with a pre-roll and a post-roll through one offline pass of
// Rubber Band, studied first, its output read in order as the play needs it.
#include "sound/music_stretch.h"

#include <rubberband/RubberBandStretcher.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <vector>

#include "sound/play_plan.h"

namespace quillforge {
namespace {

using RubberBand::RubberBandStretcher;

// The pre-roll lets the stretcher settle before the first frame heard, and the post-roll after
// the last: speed x kRollOutputFrames music frames each, which stretch to kRollOutputFrames.
constexpr std::int64_t kRollOutputFrames = 9600;  // 200 ms
constexpr std::int64_t kBlockFrames = 4096;
constexpr float kFullScale = 32768.0F;

// R2 sounds an attack early by a steady amount at each speed, the more the slower (its window
// smears the attack forward): the output is read that much later so that an attack starts where
// the formula puts it. Measured on 10 ms bursts every 0.5 s (tests/sound/music_stretch_test.cpp),
// the mean of ten, spread within 1 to 2 ms; no shift at full speed, where nothing stretches.
std::int64_t AttackShiftFrames(int speed_percent) {
  switch (speed_percent) {
    case 50: return -1155;
    case 60: return -802;
    case 70: return -574;
    case 80: return -348;
    case 90: return -131;
    default: return 0;
  }
}

std::int64_t InputFrames(std::int64_t output_frames, int speed_percent) {
  return (output_frames * speed_percent + 99) / 100;
}

}  // namespace

struct MusicStretch::State {
  const DecodedMusic& music;
  RubberBandStretcher stretcher;
  std::int64_t next_input = 0;  // a music frame, possibly outside the music
  std::int64_t input_end = 0;
  std::int64_t to_skip = 0;     // output frames still to drop (the pre-roll's)
  std::deque<std::int16_t> ready;  // interleaved output not read yet
  std::array<std::vector<float>, 2> channels;

  State(const DecodedMusic& m, double ratio)
      : music(m),
        stretcher(kOutputRate, kOutputChannels,
                  // One thread: the output is the same however it is read, and a play's cost is
                  // one core's.
                  RubberBandStretcher::OptionProcessOffline |
                      RubberBandStretcher::OptionEngineFaster |
                      RubberBandStretcher::OptionThreadingNever,
                  ratio) {}

  // Music frames from..from + count deinterleaved into channels, silence outside the music.
  void Fill(std::int64_t from, std::int64_t count) {
    for (auto& channel : channels) channel.assign(static_cast<std::size_t>(count), 0.0F);
    const std::int64_t begin = std::clamp<std::int64_t>(from, 0, music.frames());
    const std::int64_t end = std::clamp<std::int64_t>(from + count, 0, music.frames());
    for (std::int64_t frame = begin; frame < end; ++frame) {
      for (std::size_t c = 0; c < channels.size(); ++c) {
        channels[c][static_cast<std::size_t>(frame - from)] =
            music.samples[static_cast<std::size_t>(frame * kOutputChannels) + c] / kFullScale;
      }
    }
  }

  const float* const* Pointers() {
    pointers = {channels[0].data(), channels[1].data()};
    return pointers.data();
  }

  void Study(std::int64_t from, std::int64_t to) {
    for (std::int64_t at = from; at < to; at += kBlockFrames) {
      const std::int64_t count = std::min(kBlockFrames, to - at);
      Fill(at, count);
      stretcher.study(Pointers(), static_cast<std::size_t>(count), at + count >= to);
    }
  }

  // One more block through the stretcher, its output queued; false once all input went in.
  bool ProcessBlock() {
    if (next_input >= input_end) return false;
    const std::int64_t count = std::min(kBlockFrames, input_end - next_input);
    Fill(next_input, count);
    next_input += count;
    stretcher.process(Pointers(), static_cast<std::size_t>(count), next_input >= input_end);
    Collect();
    return true;
  }

  void Collect() {
    for (int available = stretcher.available(); available > 0; available = stretcher.available()) {
      for (auto& channel : channels) channel.resize(static_cast<std::size_t>(available));
      std::array<float*, 2> out{channels[0].data(), channels[1].data()};
      const auto got = static_cast<std::int64_t>(
          stretcher.retrieve(out.data(), static_cast<std::size_t>(available)));
      const std::int64_t dropped = std::min(to_skip, got);
      to_skip -= dropped;
      for (std::int64_t i = dropped; i < got; ++i) {
        for (const auto& channel : channels) {
          const float value = std::round(channel[static_cast<std::size_t>(i)] * kFullScale);
          ready.push_back(static_cast<std::int16_t>(std::clamp(value, -32768.0F, 32767.0F)));
        }
      }
    }
  }

  std::array<const float*, 2> pointers{};
};

MusicStretch::MusicStretch(const DecodedMusic& music, std::int64_t first_frame,
                           std::int64_t output_frames, int speed_percent)
    : state_(std::make_unique<State>(music, 100.0 / speed_percent)) {
  const std::int64_t roll = kRollOutputFrames * speed_percent / 100;
  const std::int64_t from = first_frame - roll;
  const std::int64_t to = first_frame + InputFrames(output_frames, speed_percent) + roll;
  state_->stretcher.setExpectedInputDuration(static_cast<std::size_t>(to - from));
  state_->stretcher.setMaxProcessSize(static_cast<std::size_t>(kBlockFrames));
  state_->Study(from, to);
  state_->next_input = from;
  state_->input_end = to;
  state_->to_skip = kRollOutputFrames + AttackShiftFrames(speed_percent);
}

MusicStretch::~MusicStretch() = default;

void MusicStretch::Read(std::span<std::int16_t> out) {
  while (state_->ready.size() < out.size() && state_->ProcessBlock()) {
  }
  const std::size_t taken = std::min(out.size(), state_->ready.size());
  std::copy_n(state_->ready.begin(), taken, out.begin());
  state_->ready.erase(state_->ready.begin(), state_->ready.begin() + static_cast<long>(taken));
  std::fill(out.begin() + static_cast<long>(taken), out.end(), std::int16_t{0});
}

DecodedMusic StretchedMusic(const DecodedMusic& music, std::int64_t first_frame,
                            std::int64_t output_frames, int speed_percent) {
  DecodedMusic stretched;
  stretched.samples.resize(static_cast<std::size_t>(output_frames * kOutputChannels));
  MusicStretch(music, first_frame, output_frames, speed_percent).Read(stretched.samples);
  return stretched;
}

}  // namespace quillforge
