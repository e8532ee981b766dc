// The mix made a piece at a time, as the preview writes it, is the whole mix: every split of the
// play, with music starting before, inside and after it, clicks across the pieces' edges.
#include "sound/mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <span>

#include "sound/play_plan.h"

namespace quillforge {
namespace {

TEST(MixerTest, TheMixInPiecesIsTheWholeMix) {
  std::mt19937 random(31);
  for (int trial = 0; trial < 200; ++trial) {
    SCOPED_TRACE(trial);
    Chart chart;
    for (int row = 0; row < kRowsPerMeasure; ++row) {
      chart.measure.steps[static_cast<std::size_t>(row)] =
          static_cast<StepMask>(std::uniform_int_distribution<int>(0, 15)(random));
    }
    SongTiming timing;
    timing.bpms.front().value = std::uniform_real_distribution<double>(60, 400)(random);
    timing.offset = std::uniform_real_distribution<double>(-3, 3)(random);
    const PlayPlan plan = MakePlayPlan(chart, 1, 1, timing, random() % 2 == 0);
    DecodedMusic music;
    music.samples.resize(static_cast<std::size_t>(
        2 * std::uniform_int_distribution<std::int64_t>(0, 4 * kOutputRate)(random)));
    for (std::int16_t& sample : music.samples) {
      sample = static_cast<std::int16_t>(std::uniform_int_distribution<int>(-30000, 30000)(random));
    }
    const DecodedMusic* heard = random() % 4 == 0 ? nullptr : &music;
    const std::vector<std::int16_t> whole = MixPlan(plan, heard);

    std::vector<std::int16_t> pieces(whole.size());
    std::int64_t first = 0;
    while (first < plan.length) {
      const std::int64_t frames = std::min<std::int64_t>(
          plan.length - first, std::uniform_int_distribution<std::int64_t>(1, 3000)(random));
      MixPlanFrames(plan, heard, first,
                    std::span(pieces).subspan(static_cast<std::size_t>(2 * first),
                                              static_cast<std::size_t>(2 * frames)));
      first += frames;
    }
    ASSERT_EQ(pieces, whole);
  }
}

// The song list's part is the music alone, frame for frame from its start: silence where the
// part runs past the music's end, and no click anywhere.
TEST(MixerTest, TheSongListsPartIsTheMusicFromItsStart) {
  DecodedMusic music;
  for (std::int64_t frame = 0; frame < 3 * kOutputRate; ++frame) {
    music.samples.push_back(static_cast<std::int16_t>(frame % 30000));
    music.samples.push_back(static_cast<std::int16_t>(-(frame % 20000)));
  }
  const PlayPlan plan = MakeMusicPlan(2.5, 1);
  EXPECT_EQ(plan.length, kOutputRate);
  EXPECT_TRUE(plan.clicks.empty());
  EXPECT_EQ(RowAt(plan, 100).measure_no, 0);  // no measure's row: no cursor follows it
  const std::vector<std::int16_t> mixed = MixPlan(plan, &music);
  ASSERT_EQ(mixed.size(), 2u * kOutputRate);
  const auto first = static_cast<std::ptrdiff_t>(2 * (5 * kOutputRate / 2));
  const std::vector<std::int16_t> heard(music.samples.begin() + first, music.samples.end());
  EXPECT_EQ(std::vector<std::int16_t>(mixed.begin(), mixed.begin() + kOutputRate), heard);
  EXPECT_TRUE(std::all_of(mixed.begin() + kOutputRate, mixed.end(),
                          [](std::int16_t sample) { return sample == 0; }));

  EXPECT_THROW(MakeMusicPlan(0, 0), PlayPlanError);
  EXPECT_THROW(MakeMusicPlan(0, kLongestPlaySeconds + 1), PlayPlanError);
  EXPECT_THROW(MakeMusicPlan(1e17, 12), PlayPlanError);
}

}  // namespace
}  // namespace quillforge
