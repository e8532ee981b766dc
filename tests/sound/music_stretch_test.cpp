// Music played slower: the stretch keeps the length the formula asks for to the frame, keeps the
// pitch, puts each attack where the formula puts it, and reads the same in pieces of any size.
#include "sound/music_stretch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <cstdlib>
#include <numbers>
#include <random>
#include <vector>

#include "sound/play_plan.h"
#include "sound/play_speed.h"

namespace quillforge {
namespace {

constexpr int kSlowSpeeds[] = {50, 60, 70, 80, 90};

// Sines of the pitches, together 12000 at most.
DecodedMusic Sines(std::initializer_list<double> pitches, double seconds) {
  DecodedMusic music;
  const auto frames = static_cast<std::int64_t>(seconds * kOutputRate);
  const double level = 12000.0 / static_cast<double>(pitches.size());
  for (std::int64_t frame = 0; frame < frames; ++frame) {
    double sum = 0;
    for (const double pitch : pitches) {
      sum += level * std::sin(2 * std::numbers::pi * pitch * static_cast<double>(frame) /
                              kOutputRate);
    }
    const auto value = static_cast<std::int16_t>(std::lround(sum));
    music.samples.push_back(value);
    music.samples.push_back(value);
  }
  return music;
}

std::vector<std::int16_t> Stretched(const DecodedMusic& music, std::int64_t first,
                                    std::int64_t frames, int speed) {
  MusicStretch stretch(music, first, frames, speed);
  std::vector<std::int16_t> out(static_cast<std::size_t>(frames * kOutputChannels));
  stretch.Read(out);
  return out;
}

// Upward zero crossings of the left channel over frames from..to, a second's worth.
double CrossingsASecond(const std::vector<std::int16_t>& out, std::int64_t from, std::int64_t to) {
  int crossings = 0;
  for (std::int64_t frame = from + 1; frame < to; ++frame) {
    if (out[static_cast<std::size_t>(2 * (frame - 1))] < 0 &&
        out[static_cast<std::size_t>(2 * frame)] >= 0) {
      ++crossings;
    }
  }
  return crossings * static_cast<double>(kOutputRate) / static_cast<double>(to - from);
}

double Loudness(const std::vector<std::int16_t>& out, std::int64_t from, std::int64_t to) {
  double sum = 0;
  for (std::int64_t frame = from; frame < to; ++frame) {
    const double value = out[static_cast<std::size_t>(2 * frame)];
    sum += value * value;
  }
  return std::sqrt(sum / static_cast<double>(to - from));
}

// The pitch stays within 1 % and the music sounds up to the play's last frame, not a frame
// short or long: a 440 Hz sine of 4 s from 1 s on, at every slower speed.
TEST(MusicStretchTest, KeepsPitchAndSoundsToTheLastFrame) {
  const DecodedMusic music = Sines({440}, 4);
  for (const int speed : kSlowSpeeds) {
    SCOPED_TRACE(speed);
    const std::int64_t frames = 2 * kOutputRate * 100 / speed;  // 2 s of music
    const std::vector<std::int16_t> out = Stretched(music, kOutputRate, frames, speed);
    EXPECT_NEAR(CrossingsASecond(out, frames / 4, frames * 3 / 4), 440, 4.4);
    const double steady = Loudness(out, frames / 4, frames * 3 / 4);
    EXPECT_NEAR(Loudness(out, 0, kOutputRate / 20), steady, steady * 0.1);
    EXPECT_NEAR(Loudness(out, frames - kOutputRate / 20, frames), steady, steady * 0.1);
  }
}

// Where the music stops, the stretch goes silent where the formula says (a chord ends at 2 s, the
// stretch starts at 1 s), and before the music's start it is silent too; the engine's window
// blurs each edge by some tens of milliseconds, so each side is judged 50 ms (the sound) and
// 100 ms (the silence) from it. A steady tone that starts from digital silence comes out of R2
// at a third to a half of its level at 50 and 60 % (every transient and phase option alike), so
// the start is judged sounding, not at full level.
TEST(MusicStretchTest, SilenceOutsideTheMusicFallsWhereTheFormulaSays) {
  const DecodedMusic music = Sines({262, 330, 392}, 2);
  for (const int speed : kSlowSpeeds) {
    SCOPED_TRACE(speed);
    const std::int64_t end = kOutputRate * 100 / speed;  // the music's edge, 1 s of it in
    const std::vector<std::int16_t> after = Stretched(music, kOutputRate, 2 * end, speed);
    EXPECT_GT(Loudness(after, end - 7200, end - 2400), 3000);
    EXPECT_LT(Loudness(after, end + 4800, end + 9600), 100);
    const std::vector<std::int16_t> before = Stretched(music, -kOutputRate, 2 * end, speed);
    EXPECT_LT(Loudness(before, end - 9600, end - 4800), 100);
    EXPECT_GT(Loudness(before, end + 2400, end + 7200), 1000);
  }
}

// Short bursts every 0.5 s: the stretched burst starts where round((t - t0) x rate / s) says,
// within 3 ms (a constant per speed takes out the engine's own steady shift).
TEST(MusicStretchTest, AttacksFallWhereTheFormulaSays) {
  DecodedMusic music;
  music.samples.assign(static_cast<std::size_t>(6 * kOutputRate * kOutputChannels), 0);
  std::vector<std::int64_t> attacks;
  for (std::int64_t at = kOutputRate / 2; at < 11 * kOutputRate / 2; at += kOutputRate / 2) {
    attacks.push_back(at);
    for (std::int64_t i = 0; i < 480; ++i) {
      const auto value = static_cast<std::int16_t>(std::lround(
          20000 * std::sin(2 * std::numbers::pi * 1000 * static_cast<double>(i) / kOutputRate)));
      music.samples[static_cast<std::size_t>(2 * (at + i))] = value;
      music.samples[static_cast<std::size_t>(2 * (at + i) + 1)] = value;
    }
  }
  const std::int64_t t0 = kOutputRate / 4;
  for (const int speed : kSlowSpeeds) {
    SCOPED_TRACE(speed);
    const double s = speed / 100.0;
    const std::int64_t frames = std::llround(5 * kOutputRate / s);
    const std::vector<std::int16_t> out = Stretched(music, t0, frames, speed);
    double sum = 0;
    std::vector<double> shifts;
    for (const std::int64_t at : attacks) {
      const std::int64_t expected = std::llround(static_cast<double>(at - t0) / s);
      if (expected + 4800 >= frames) break;
      std::int64_t heard = expected - 2400;
      while (heard < expected + 2400 && std::abs(out[static_cast<std::size_t>(2 * heard)]) < 3000) {
        ++heard;
      }
      shifts.push_back(static_cast<double>(heard - expected));
      sum += shifts.back();
    }
    EXPECT_NEAR(sum / static_cast<double>(shifts.size()), 0, 24);  // the constant is right
    for (const double shift : shifts) EXPECT_LE(std::abs(shift), 144);
  }
}

// Read in pieces of any size, the stretch is the same as read at once.
TEST(MusicStretchTest, PiecesMakeTheWhole) {
  const DecodedMusic music = Sines({300}, 3);
  std::mt19937 random(7);
  for (const int speed : {50, 80}) {
    SCOPED_TRACE(speed);
    const std::int64_t frames = 3 * kOutputRate;
    const std::vector<std::int16_t> whole = Stretched(music, 1000, frames, speed);
    MusicStretch stretch(music, 1000, frames, speed);
    std::vector<std::int16_t> pieces(whole.size());
    for (std::size_t at = 0; at < pieces.size();) {
      const std::size_t count =
          std::min(pieces.size() - at, 2 * std::uniform_int_distribution<std::size_t>(1, 9000)(random));
      stretch.Read(std::span(pieces).subspan(at, count));
      at += count;
    }
    EXPECT_EQ(pieces, whole);
  }
}

}  // namespace
}  // namespace quillforge
