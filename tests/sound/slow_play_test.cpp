// A slower play, checked against the formula worked out here: at speed s a row at song time t
// sounds at output sample round((t - t0) x 48000 / s), its click exact to that sample over the
// stretched music, and the play ends where the formula puts the next measure's first row.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "sound/mixer.h"
#include "sound/play_plan.h"
#include "sound/music_stretch.h"
#include "sound/play_speed.h"
#include "sound/stretch_ahead.h"

namespace quillforge {
namespace {

struct TimingCase {
  double bpm;
  double offset;
  std::int32_t measure;  // played after a measure of lead-in
};
constexpr TimingCase kTimings[] = {
    {150, -0.25, 3},  // beat 0 a quarter second into the music
    {97.3, 0.4, 1},   // the lead-in before the music's start
    {212.5, 1.7, 6},
};
constexpr int kSpeeds[] = {50, 70, 90};

SongTiming TimingOf(const TimingCase& c) {
  SongTiming timing;
  timing.bpms.front().value = c.bpm;
  timing.offset = c.offset;
  return timing;
}

// A step on every row but a few, jumps on some: clicks on nearly every row, a lead-in's too.
StepsOfMeasure EveryRow() {
  return [](std::int32_t) {
    MeasureSteps steps{};
    for (std::size_t row = 0; row < steps.size(); ++row) {
      steps[row] = row % 5 == 4 ? kNoArrow : row % 3 == 0 ? StepMask{0b0101} : StepMask{0b0001};
    }
    return steps;
  };
}

// Music quiet enough that no click on it reaches the 16-bit limit: a chord and some hiss.
DecodedMusic QuietMusic(double seconds) {
  DecodedMusic music;
  std::uint32_t noise = 1;
  for (std::int64_t frame = 0; frame < static_cast<std::int64_t>(seconds * kOutputRate); ++frame) {
    const double t = static_cast<double>(frame) / kOutputRate;
    noise = noise * 1664525 + 1013904223;
    const double value = 600 * std::sin(2 * std::numbers::pi * 220 * t) +
                         400 * std::sin(2 * std::numbers::pi * 331 * t) +
                         static_cast<double>(noise >> 24) - 128;
    music.samples.push_back(static_cast<std::int16_t>(std::lround(value)));
    music.samples.push_back(static_cast<std::int16_t>(std::lround(value)));
  }
  return music;
}

TEST(SlowPlayTest, RowsClicksAndLengthFollowTheFormula) {
  for (const TimingCase& c : kTimings) {
    for (const int speed : kSpeeds) {
      SCOPED_TRACE(std::to_string(c.bpm) + " BPM at " + std::to_string(speed) + " %");
      const PlayPlan plan = MakePlayPlan(EveryRow(), c.measure, c.measure, TimingOf(c), false,
                                         speed);
      const auto seconds = [&](double beat) { return beat * 60 / c.bpm - c.offset; };
      const double t0 = seconds(4.0 * (c.measure - 2));
      const auto sample = [&](double beat) {
        return std::llround((seconds(beat) - t0) * 48000 / (speed / 100.0));
      };
      EXPECT_EQ(plan.speed_percent, speed);
      EXPECT_EQ(plan.music_first_frame, std::llround(t0 * 48000));
      EXPECT_EQ(plan.length, sample(4.0 * c.measure));
      EXPECT_EQ(plan.measure_start, sample(4.0 * (c.measure - 1)));
      ASSERT_EQ(plan.rows.size(), 2u * kRowsPerMeasure);
      for (std::size_t i = 0; i < plan.rows.size(); ++i) {
        EXPECT_EQ(plan.rows[i].sample, sample(4.0 * (c.measure - 2) + static_cast<double>(i) / 4))
            << "row " << i;
      }
    }
  }
}

// Each click is exactly its sound from its sample on over the stretched music: the mix less the
// same play's music alone is the clicks alone.
TEST(SlowPlayTest, ClicksAreExactToTheSampleOverTheStretchedMusic) {
  const DecodedMusic music = QuietMusic(20);
  for (const TimingCase& c : kTimings) {
    for (const int speed : kSpeeds) {
      SCOPED_TRACE(std::to_string(c.bpm) + " BPM at " + std::to_string(speed) + " %");
      const PlayPlan plan = MakePlayPlan(EveryRow(), c.measure, c.measure, TimingOf(c), false,
                                         speed);
      PlayPlan music_alone = plan;
      music_alone.clicks.clear();
      const std::vector<std::int16_t> mixed = MixPlan(plan, &music);
      const std::vector<std::int16_t> under = MixPlan(music_alone, &music);
      ASSERT_EQ(mixed.size(), under.size());
      std::vector<std::int32_t> expected(mixed.size(), 0);
      for (const Click& click : plan.clicks) {
        const std::vector<std::int16_t>& sound = ClickSound(click.kind);
        for (std::int64_t i = 0; i < kClickFrames && click.sample + i < plan.length; ++i) {
          for (int channel = 0; channel < kOutputChannels; ++channel) {
            expected[static_cast<std::size_t>(2 * (click.sample + i) + channel)] +=
                sound[static_cast<std::size_t>(i)];
          }
        }
      }
      std::int64_t wrong = 0;
      for (std::size_t i = 0; i < mixed.size(); ++i) wrong += mixed[i] - under[i] != expected[i];
      EXPECT_EQ(wrong, 0);
      // The music is there under the clicks: stretched, not left out (its level is not judged
      // here: R2 plays steady tones that start from silence quieter at the slowest speeds).
      double loudness = 0;
      for (const std::int16_t value : under) loudness += std::abs(value);
      EXPECT_GT(loudness / static_cast<double>(under.size()), 20);
    }
  }
}

// The music stretched ahead of the key (on a thread, or at once when nothing was prepared, or
// another span was) mixes into the very samples of the mix that stretches as it goes.
TEST(SlowPlayTest, MusicStretchedAheadMixesAsTheStretchAsItGoes) {
  const auto music = std::make_shared<const DecodedMusic>(QuietMusic(12));
  StretchAhead ahead;
  for (const TimingCase& c : kTimings) {
    for (const int speed : {50, 80}) {
      SCOPED_TRACE(std::to_string(c.bpm) + " BPM at " + std::to_string(speed) + " %");
      const PlayPlan plan = MakePlayPlan(EveryRow(), c.measure, c.measure, TimingOf(c), false,
                                         speed);
      const std::vector<std::int16_t> as_it_goes = MixPlan(plan, music.get());
      if (speed == 50) ahead.Prepare(music, plan.music_first_frame, plan.length, speed);
      const auto stretched = ahead.Get(music, plan.music_first_frame, plan.length, speed);
      EXPECT_EQ(MixPlanOver(plan, *stretched), as_it_goes);
      // Asked again, the span held is the same one, not made anew.
      EXPECT_EQ(ahead.Get(music, plan.music_first_frame, plan.length, speed), stretched);
    }
  }
}

// Paging on while a stretch is under way neither waits for it nor gets its result: the span
// asked for last is the one held.
TEST(SlowPlayTest, AStretchNoLongerWantedIsLeftBehind) {
  const auto music = std::make_shared<const DecodedMusic>(QuietMusic(30));
  StretchAhead ahead;
  for (std::int64_t first = 0; first < 10 * kOutputRate; first += kOutputRate) {
    ahead.Prepare(music, first, 8 * kOutputRate, 50);
  }
  const std::int64_t last = 9 * kOutputRate;
  EXPECT_EQ(ahead.Get(music, last, 8 * kOutputRate, 50)->samples,
            StretchedMusic(*music, last, 8 * kOutputRate, 50).samples);
}

TEST(SlowPlayTest, OnlyTheSpeedsOfTheStepsPlay) {
  for (const int speed : {0, 40, 45, 55, 99, 101, 110, -50}) {
    SCOPED_TRACE(speed);
    EXPECT_FALSE(IsPlaySpeed(speed));
    EXPECT_THROW(MakePlayPlan(EveryRow(), 1, 1, SongTiming{}, false, speed), PlayPlanError);
  }
  for (const int speed : {50, 60, 70, 80, 90, 100}) EXPECT_TRUE(IsPlaySpeed(speed));
  // The steps stop at both ends.
  EXPECT_EQ(SlowerSpeed(50), 50);
  EXPECT_EQ(SlowerSpeed(60), 50);
  EXPECT_EQ(FasterSpeed(90), 100);
  EXPECT_EQ(FasterSpeed(100), 100);
}

}  // namespace
}  // namespace quillforge
