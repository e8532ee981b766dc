// The detector on music made in the test: drum patterns of known tempo and first beat, and music
// without a beat; its progress and its cancel.
#include "sync/tempo_detection.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "tests/sync/drum_music.h"

namespace quillforge {
namespace {

using testing::DrumMusic;
using testing::NoiseMusic;
using testing::SilentMusic;

// Feeds synthesized music to the detector in memory, with no files or command line involved. The
// tests rely on two different kinds of empty answer: a result without candidates means that no
// tempo was found, while no result at all means that the run was cancelled. Progress and
// cancelling are tested through the optional arguments, with the callback itself setting the
// cancel flag in one case.
struct DrumCase {
  double bpm;
  double first_beat;
};

class DrumTempoTest : public ::testing::TestWithParam<DrumCase> {};

TEST_P(DrumTempoTest, FindsTheTempoAndTheFirstBeat) {
  const DrumCase& c = GetParam();
  const std::optional<TempoResult> result = DetectTempo(DrumMusic(c.bpm, c.first_beat, 30));
  ASSERT_TRUE(result);
  ASSERT_EQ(result->candidates.size(), 4u);
  const TempoCandidate& best = result->candidates.front();
  EXPECT_EQ(best.kind, TempoKind::kBest);
  EXPECT_NEAR(best.bpm, c.bpm, 0.01);
  // An offset is the negated time of the first beat, so the sign is turned before comparing: a
  // first beat at 1.2 s should give an offset near -1.2.
  EXPECT_NEAR(-best.offset, c.first_beat, 0.005);
  EXPECT_FALSE(result->tempo_changes);
}

INSTANTIATE_TEST_SUITE_P(Tempos, DrumTempoTest,
                         ::testing::Values(DrumCase{90, 0.25}, DrumCase{123.45, 0.0},
                                           DrumCase{150, 1.2}, DrumCase{187.5, 0.4}));

TEST(CandidatesTest, DoubleHalfAndHalfABeatLater) {
  const std::vector<TempoCandidate> candidates = CandidatesOf(120, 0.25);
  // At 120 BPM a beat lasts 0.5 s, so half a beat later moves the first beat from 0.25 to 0.5 s.
  // Doubling and halving keep the offset.
  EXPECT_EQ(candidates, (std::vector<TempoCandidate>{{120, -0.25, TempoKind::kBest},
                                                     {240, -0.25, TempoKind::kDouble},
                                                     {60, -0.25, TempoKind::kHalf},
                                                     {120, -0.5, TempoKind::kHalfBeatLater}}));
  EXPECT_STREQ(KindName(TempoKind::kHalfBeatLater), "half-beat-later");
}

// Music without a beat, or too little music to tell: no tempo, never a guess.
TEST(NoTempoTest, SilenceNoiseAndAFewSeconds) {
  struct Case {
    std::string name;
    DecodedMusic music;
  };
  std::vector<Case> cases;
  cases.push_back({"nothing", DecodedMusic{}});
  cases.push_back({"one frame", DrumMusic(120, 0, 1.0 / 48000)});
  cases.push_back({"silence", SilentMusic(20)});
  cases.push_back({"noise", NoiseMusic(20)});
  cases.push_back({"two seconds of drums", DrumMusic(120, 0, 2)});
  for (const Case& c : cases) {
    const std::optional<TempoResult> result = DetectTempo(c.music);
    // The run was not cancelled, so a result must be there even when it holds no tempo.
    ASSERT_TRUE(result) << c.name;
    // The message is built only when the check fails, that is, when there is a first candidate to
    // print.
    EXPECT_TRUE(result->candidates.empty()) << c.name << ": " << result->candidates[0].bpm;
  }
}

TEST(DetectTempoTest, ReportsProgressUpToTheEnd) {
  std::vector<double> reported;
  DetectTempo(DrumMusic(120, 0.5, 10), nullptr, [&](double done) { reported.push_back(done); });
  ASSERT_GE(reported.size(), 3u);
  EXPECT_EQ(reported.front(), 0);
  EXPECT_EQ(reported.back(), 1);
  // Equal neighbours pass: progress may repeat a value but must not go back.
  EXPECT_TRUE(std::is_sorted(reported.begin(), reported.end()));
}

TEST(DetectTempoTest, StopsWhenCancelled) {
  const DecodedMusic music = DrumMusic(120, 0.5, 20);
  std::atomic<bool> cancel{true};
  // The flag is already set when the detector starts, so it must give up without a result.
  EXPECT_FALSE(DetectTempo(music, &cancel));
  // A cancel half-way.
  cancel = false;
  bool halfway = false;
  // The flag is raised from inside the progress callback, at the first report of 0.5 or more, so
  // the detector has to notice it during the remaining work.
  EXPECT_FALSE(DetectTempo(music, &cancel, [&](double done) {
    if (done >= 0.5 && !halfway) {
      halfway = true;
      cancel = true;
    }
  }));
  // Shows that the callback did reach the half-way point, so the missing result comes from this
  // cancel and not from an earlier stop.
  EXPECT_TRUE(halfway);
}

// The longest song the editor plays: found, and in one piece.
TEST(DetectTempoTest, TwentyMinutes) {
  // Twenty minutes at 48 kHz stereo is 115.2 million samples, about 230 MB, plus a larger buffer
  // of doubles while the drums are made, so this test needs far more memory than the others.
  const std::optional<TempoResult> result = DetectTempo(DrumMusic(140, 0.123, 20 * 60));
  ASSERT_TRUE(result);
  ASSERT_FALSE(result->candidates.empty());
  EXPECT_NEAR(result->candidates.front().bpm, 140, 0.01);
  EXPECT_NEAR(result->candidates.front().offset, -0.123, 0.005);
}

}  // namespace
}  // namespace quillforge
