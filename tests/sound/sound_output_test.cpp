// The one stream on a real (private, null-sink) sound server: what its monitor records is what
// was mixed, to the sample; Stop silences it within a buffer; nothing sounds unasked.
#include "sound/sound_output.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <algorithm>
#include <chrono>
#include <memory>

#include "sound/mixer.h"
#include "sound/play_plan.h"
#include "tests/sound/sound_server.h"
#include "tests/sound/sound_server_suite.h"
#include "tests/support/spin_events.h"

namespace quillforge {
namespace {

using testing::ClickOnsets;
using testing::SoundServer;
using namespace std::chrono_literals;

// Far less than the shortest gap between two clicks below, far more than a click's own zeros.
constexpr std::int64_t kQuietFrames = 1000;
// What may still sound after Stop: what the server had taken (Qt asks for 20 ms periods; the
// sink's own latency is of the same order), with the recorder's 5 ms latency on top.
constexpr std::int64_t kOneBufferFrames = kOutputRate / 10;

class SoundOutputTest : public testing::SoundServerSuite<> {};

// A measure at 137 BPM with arrows on every row after a metronome lead-in: clicks a sixteenth
// apart (5255 or 5256 frames, as the rounding falls) and a beat apart.
PlayPlan SixteenthsPlan() {
  Chart chart;
  chart.measure.measure_no = 2;
  chart.measure.steps.fill(kLeft);
  return MakePlayPlan(chart, 2, 2, SongTiming{0, {{0, 137}}, {}}, true);
}

std::vector<std::int64_t> RelativeTo(const std::vector<std::int64_t>& onsets, std::int64_t first) {
  std::vector<std::int64_t> relative;
  for (const std::int64_t onset : onsets) relative.push_back(onset - first);
  return relative;
}

// A server that takes a play and plays nothing (its sink suspended): the play ends and says so,
// once however often it is tried; once the sink plays again, so do the plays, unasked for.
TEST_F(SoundOutputTest, APlayTheServerDoesNotTakeIsSaidOnceAndTheNextPlayTriesAgain) {
  const PlayPlan plan = SixteenthsPlan();
  const auto sound = std::make_shared<const std::vector<std::int16_t>>(MixPlan(plan, nullptr));
  SoundOutput output;
  QSignalSpy failed(&output, &SoundOutput::Failed);
  server_->SuspendSink(true);
  output.Play(sound, plan.measure_start, false);
  ASSERT_TRUE(failed.wait(5000));
  EXPECT_EQ(failed.front().front().toString(),
            QStringLiteral("音が出ません: ｻｳﾝﾄﾞｻｰﾊﾞｰが再生しません"));
  EXPECT_FALSE(output.PlayedFrames());
  output.Play(sound, plan.measure_start, false);
  EXPECT_FALSE(failed.wait(3000));
  EXPECT_EQ(failed.count(), 1);
  EXPECT_FALSE(output.PlayedFrames());

  server_->SuspendSink(false);
  server_->StartRecording();
  output.Play(sound, plan.measure_start, false);
  testing::SpinEvents(1500ms);
  output.Stop();
  const std::vector<std::int16_t> recorded = server_->StopRecording();
  EXPECT_FALSE(ClickOnsets(recorded, kQuietFrames).empty());
  EXPECT_EQ(failed.count(), 1);
}

TEST_F(SoundOutputTest, NothingSoundsUntilAPlayAndEveryClickLandsOnItsSample) {
  SoundOutput output;
  server_->StartRecording();
  testing::SpinEvents(300ms);
  const std::vector<std::int16_t> before = server_->StopRecording();
  EXPECT_GT(before.size(), 0u);
  EXPECT_TRUE(std::all_of(before.begin(), before.end(), [](std::int16_t s) { return s == 0; }));
  EXPECT_FALSE(output.PlayedFrames());

  const PlayPlan plan = SixteenthsPlan();
  auto sound = std::make_shared<const std::vector<std::int16_t>>(MixPlan(plan, nullptr));
  server_->StartRecording();
  testing::SpinEvents(100ms);
  output.Play(sound, plan.measure_start, false);
  // The heard position moves on, never ahead of what was handed over, and ends with the sound.
  std::int64_t last_played = 0;
  bool behind_handed = false;
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  bool started = false;
  while (std::chrono::steady_clock::now() < deadline) {
    testing::SpinEvents(10ms);
    const auto played = output.PlayedFrames();
    if (!played) {
      if (started) break;
      continue;
    }
    started = true;
    EXPECT_GE(*played, last_played);
    EXPECT_LE(*played, output.HandedFrames());
    behind_handed = behind_handed || *played + kOutputRate / 100 < output.HandedFrames();
    last_played = *played;
  }
  EXPECT_TRUE(started);
  EXPECT_FALSE(output.PlayedFrames())
      << "the play did not end: " << output.PlayedFrames().value_or(-1) << " of " << plan.length;
  EXPECT_TRUE(behind_handed) << "the heard position is what was handed over";
  EXPECT_EQ(output.HandedFrames(), plan.length);
  testing::SpinEvents(200ms);
  const std::vector<std::int16_t> recorded = server_->StopRecording();

  std::vector<std::int64_t> expected;
  for (const Click& click : plan.clicks) expected.push_back(click.sample);
  const std::vector<std::int64_t> onsets = ClickOnsets(recorded, kQuietFrames);
  ASSERT_EQ(onsets.size(), expected.size());
  EXPECT_EQ(RelativeTo(onsets, onsets.front()), RelativeTo(expected, expected.front()));
  // Sample for sample what was mixed, from the first click to the end of the sound.
  const auto first = static_cast<std::size_t>(onsets.front() * 2);
  const auto mixed_first = static_cast<std::size_t>(expected.front() * 2);
  ASSERT_GE(recorded.size() - first, sound->size() - mixed_first);
  EXPECT_TRUE(std::equal(sound->begin() + static_cast<std::ptrdiff_t>(mixed_first), sound->end(),
                         recorded.begin() + static_cast<std::ptrdiff_t>(first)));
}

TEST_F(SoundOutputTest, ALoopRepeatsTheMeasureUntilStopAndThenNothingMoreSounds) {
  SoundOutput output;
  const PlayPlan plan = SixteenthsPlan();
  auto sound = std::make_shared<const std::vector<std::int16_t>>(MixPlan(plan, nullptr));
  server_->StartRecording();
  testing::SpinEvents(100ms);
  output.Play(sound, plan.measure_start, true);
  // Twice through the measure after the lead-in, then a little more.
  const std::int64_t stop_at = plan.length + 2 * (plan.length - plan.measure_start) + 3000;
  const auto deadline = std::chrono::steady_clock::now() + 15s;
  while (output.PlayedFrames().value_or(0) < stop_at &&
         std::chrono::steady_clock::now() < deadline) {
    testing::SpinEvents(5ms);
  }
  ASSERT_GE(output.PlayedFrames().value_or(0), stop_at);
  const std::int64_t recorded_at_stop = server_->RecordedFrames();
  output.Stop();
  const std::int64_t handed_at_stop = output.HandedFrames();
  EXPECT_FALSE(output.PlayedFrames());
  testing::SpinEvents(500ms);
  EXPECT_EQ(output.HandedFrames(), handed_at_stop) << "a frame was handed over after the stop";
  const std::vector<std::int16_t> recorded = server_->StopRecording();

  // The lead-in once, then the measure's clicks again and again, each on its sample.
  std::vector<std::int64_t> expected;
  for (const Click& click : plan.clicks) expected.push_back(click.sample);
  const std::int64_t loop_length = plan.length - plan.measure_start;
  for (int pass = 1; pass <= 2; ++pass) {
    for (const Click& click : plan.clicks) {
      if (click.sample >= plan.measure_start) expected.push_back(click.sample + pass * loop_length);
    }
  }
  const std::vector<std::int64_t> onsets = ClickOnsets(recorded, kQuietFrames);
  ASSERT_GE(onsets.size(), expected.size());
  EXPECT_EQ(RelativeTo({onsets.begin(), onsets.begin() + static_cast<std::ptrdiff_t>(expected.size())},
                       onsets.front()),
            RelativeTo(expected, expected.front()));
  // Nothing sounds later than one buffer after the stop.
  std::int64_t last_sound = 0;
  for (std::size_t i = 0; i < recorded.size(); i += 2) {
    if (recorded[i] != 0) last_sound = static_cast<std::int64_t>(i / 2);
  }
  EXPECT_LE(last_sound, recorded_at_stop + kOneBufferFrames);
}

// Every play is heard, however many come one after another: the server gives a restarted
// stream less buffer each time, so a play on a reused stream soon went unheard.
// A play of some seconds ends when its last frame has been heard, not a timing report later: the
// window's cursor goes back then.
TEST_F(SoundOutputTest, ALongPlayEndsAsItsLastFrameIsHeard) {
  SoundOutput output;
  constexpr std::int64_t kFrames = 3 * kOutputRate;
  auto sound = std::make_shared<std::vector<std::int16_t>>(kFrames * kOutputChannels, 0);
  std::fill_n(sound->begin(), 96, kStepClickLevel);
  server_->StartRecording();
  testing::SpinEvents(100ms);
  output.Play(sound, 0, false);
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  testing::SpinEvents(20ms);
  while (output.PlayedFrames() && std::chrono::steady_clock::now() < deadline) {
    testing::SpinEvents(5ms);
  }
  const std::int64_t recorded_at_end = server_->RecordedFrames();
  const std::vector<std::int64_t> onsets = ClickOnsets(server_->StopRecording(), kQuietFrames);
  ASSERT_EQ(onsets.size(), 1u);
  // Counted in the monitor's frames: the end is seen within a buffer and a few polls.
  EXPECT_LT(recorded_at_end - (onsets.front() + kFrames), kOutputRate / 4);
}

TEST_F(SoundOutputTest, FiftyPlaysOneAfterAnotherAreEachHeardInFull) {
  SoundOutput output;
  // A tenth of a second: a click at its start, a quieter one at its end.
  constexpr std::int64_t kFrames = kOutputRate / 10;
  auto sound = std::make_shared<std::vector<std::int16_t>>(kFrames * kOutputChannels, 0);
  for (std::int64_t frame = 0; frame < 48; ++frame) {
    for (std::int64_t channel = 0; channel < kOutputChannels; ++channel) {
      (*sound)[static_cast<std::size_t>(frame * kOutputChannels + channel)] = kStepClickLevel;
      (*sound)[static_cast<std::size_t>((kFrames - 48 + frame) * kOutputChannels + channel)] =
          kBeatClickLevel;
    }
  }
  constexpr int kPlays = 50;
  server_->StartRecording();
  testing::SpinEvents(100ms);
  int ended = 0;
  for (int play = 0; play < kPlays; ++play) {
    output.Play(sound, 0, false);
    const auto deadline = std::chrono::steady_clock::now() + 3s;
    testing::SpinEvents(20ms);
    while (output.PlayedFrames() && std::chrono::steady_clock::now() < deadline) testing::SpinEvents(5ms);
    if (!output.PlayedFrames()) ++ended;
    testing::SpinEvents(50ms);
  }
  testing::SpinEvents(300ms);
  const std::vector<std::int16_t> recorded = server_->StopRecording();
  EXPECT_EQ(ended, kPlays);
  // Both clicks of every play, the second a play's length after the first.
  const std::vector<std::int64_t> onsets = ClickOnsets(recorded, kQuietFrames);
  ASSERT_EQ(onsets.size(), 2u * kPlays);
  for (std::size_t i = 0; i + 1 < onsets.size(); i += 2) {
    EXPECT_EQ(onsets[i + 1] - onsets[i], kFrames - 48) << "play " << i / 2;
  }
}

}  // namespace
}  // namespace quillforge
