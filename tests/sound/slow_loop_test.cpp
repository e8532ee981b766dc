// A loop slowed while it plays, on a real (private, null-sink) sound server: the pass under way
// ends at the speed it began with, the next ones tick at the slower spacing the formula gives,
// with no frame lost between, and the row heard follows them.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <chrono>
#include <memory>

#include "sound/decoded_music.h"
#include "sound/play_plan.h"
#include "sound/player.h"
#include "tests/sound/sound_server.h"
#include "tests/sound/sound_server_suite.h"
#include "tests/support/spin_events.h"

namespace quillforge {
namespace {

using testing::ClickOnsets;
using testing::SoundServer;
using namespace std::chrono_literals;

constexpr std::int64_t kQuietFrames = 1000;

MeasureSteps NoSteps(std::int32_t) {
  return {};
}

// Without music the pass is mixed at once; with music (silent here, so that every click stands
// out) its stretch is made on a thread of its own and queued when ready, well before the wrap.
class SlowLoop : public testing::SoundServerSuite<::testing::TestWithParam<bool>> {};

TEST_P(SlowLoop, TheNextPassPlaysAtTheNewSpeedWithoutABreak) {
  SoundServer& server = *server_;
  Player player;
  std::shared_ptr<const DecodedMusic> music;
  if (GetParam()) {
    auto silence = std::make_shared<DecodedMusic>();
    silence->samples.assign(static_cast<std::size_t>(20 * kOutputRate * kOutputChannels), 0);
    music = std::move(silence);
  }
  server.StartRecording();
  testing::SpinEvents(200ms);
  // The lead-in and the measure at 240 BPM: a second each, a click on every beat (the metronome
  // of a song without a music file).
  const SongTiming timing{0, {{0, 240}}, {}};
  player.PlayMeasure(NoSteps, 2, timing, false, music, true);
  testing::SpinEvents(1300ms);  // into the measure's first pass
  player.SetSpeed(60);
  player.SetSpeed(50);  // the last one before the wrap plays
  EXPECT_EQ(player.speed(), 50);
  testing::SpinEvents(4900ms);  // the rest of the first pass, then two passes of 2 s
  const std::optional<HeardRow> heard = player.Heard();
  player.Stop();
  const std::vector<std::int64_t> onsets = ClickOnsets(server.StopRecording(), kQuietFrames);

  // A beat at speed s lies round(0.25 s x 48000 / s) samples after the one before.
  const std::int64_t full = std::llround(0.25 * kOutputRate / 1.0);
  const std::int64_t half = std::llround(0.25 * kOutputRate / 0.5);
  ASSERT_GE(onsets.size(), 14u) << "the lead-in, the first pass and two passes after";
  for (std::size_t i = 1; i < onsets.size(); ++i) {
    SCOPED_TRACE(i);
    // Seven gaps of the lead-in and the first pass, the wrap's gap too, then the slower beats.
    EXPECT_EQ(onsets[i] - onsets[i - 1], i <= 8 ? full : half);
  }
  ASSERT_TRUE(heard) << "the row heard is followed through the slower passes";
  EXPECT_EQ(heard->measure_no, 2);

  // The next play starts at the new speed, its lead-in too.
  server.StartRecording();
  testing::SpinEvents(200ms);
  player.PlayMeasure(NoSteps, 2, timing, false, music, false);
  testing::SpinEvents(4300ms);
  player.Stop();
  const std::vector<std::int64_t> slow = ClickOnsets(server.StopRecording(), kQuietFrames);
  ASSERT_EQ(slow.size(), 8u);
  for (std::size_t i = 1; i < slow.size(); ++i) EXPECT_EQ(slow[i] - slow[i - 1], half) << i;
}

// A key at a slower speed whose music was not stretched ahead: the call returns while the
// stretch is made, the play starts once it is ready, and it ticks as the formula says.
TEST_F(SlowLoop, AKeyBeforeItsStretchIsReadyReturnsAndThePlayFollows) {
  SoundServer& server = *server_;
  Player player;
  QSignalSpy moved(&player, &Player::Moved);
  auto silence = std::make_shared<DecodedMusic>();
  silence->samples.assign(static_cast<std::size_t>(20 * kOutputRate * kOutputChannels), 0);
  const std::shared_ptr<const DecodedMusic> music = std::move(silence);
  player.SetSpeed(50);
  server.StartRecording();
  testing::SpinEvents(200ms);
  player.PlayMeasure(NoSteps, 2, SongTiming{0, {{0, 240}}, {}}, false, music, false);
  EXPECT_TRUE(player.Preparing()) << "the call waited for the stretch";
  EXPECT_FALSE(player.Heard());
  ASSERT_TRUE(moved.wait(10000));
  EXPECT_FALSE(player.Preparing());
  testing::SpinEvents(4500ms);
  player.Stop();
  const std::vector<std::int64_t> onsets = ClickOnsets(server.StopRecording(), kQuietFrames);
  ASSERT_EQ(onsets.size(), 8u);
  for (std::size_t i = 1; i < onsets.size(); ++i) {
    EXPECT_EQ(onsets[i] - onsets[i - 1], std::llround(0.25 * kOutputRate / 0.5)) << i;
  }
}

INSTANTIATE_TEST_SUITE_P(WithoutAndWithMusic, SlowLoop, ::testing::Bool());

}  // namespace
}  // namespace quillforge
