// A loop given a new song while it plays, on a real (private, null-sink) sound server: the pass
// under way ends as it began, the next one plays the new timing (a BPM's ticks, an offset's
// music), with no frame lost between.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <set>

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
// Without music every beat of the empty measure clicks: a beat is 60 / BPM seconds.
constexpr std::int64_t kBeatAt240 = kOutputRate * 60 / 240;
constexpr std::int64_t kBeatAt200 = kOutputRate * 60 / 200;

MeasureSteps NoSteps(std::int32_t) {
  return {};
}

class LoopRenewal : public testing::SoundServerSuite<> {};

TEST_F(LoopRenewal, TheNextPassPlaysTheNewTimingWithoutABreak) {
  SoundServer& server = *server_;
  Player player;
  server.StartRecording();
  testing::SpinEvents(200ms);
  // The lead-in and the measure at 240 BPM: a second each, a click on every beat.
  player.PlayMeasure(NoSteps, 2, SongTiming{0, {{0, 240}}, {}}, false, nullptr, true);
  testing::SpinEvents(1300ms);  // into the measure's first pass
  std::set<int> rows_before;
  for (int i = 0; i < 20; ++i) {
    if (const auto heard = player.Heard()) rows_before.insert(heard->row);
    testing::SpinEvents(10ms);
  }
  // Renewed twice before the wrap: only the last one plays.
  player.Renew(SongTiming{0.3, {{0, 100}}, {}}, false, nullptr);
  player.Renew(SongTiming{0, {{0, 200}}, {}}, false, nullptr);
  testing::SpinEvents(2900ms);  // the rest of the first pass, then two passes of 1.2 s
  const std::optional<HeardRow> heard = player.Heard();
  player.Stop();
  const std::vector<std::int64_t> onsets = ClickOnsets(server.StopRecording(), kQuietFrames);

  ASSERT_GE(onsets.size(), 14u) << "the lead-in, the first pass and two passes after";
  std::vector<std::int64_t> gaps;
  for (std::size_t i = 1; i < onsets.size(); ++i) gaps.push_back(onsets[i] - onsets[i - 1]);
  // Seven gaps of the lead-in and the first pass at 240 BPM, the wrap's gap too (the pass ends a
  // beat after its last click), then beats at 200 BPM.
  for (std::size_t i = 0; i < gaps.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(gaps[i], i < 8 ? kBeatAt240 : kBeatAt200);
  }
  EXPECT_GE(rows_before.size(), 2u);
  ASSERT_TRUE(heard) << "the row heard is followed through the new passes";
  EXPECT_EQ(heard->measure_no, 2);
}

// Music with one short burst at 1.125 s: an eighth into measure 2 at 240 BPM and offset 0, where
// no tick sounds (the measure is empty and the song has music, so no metronome either).
std::shared_ptr<const DecodedMusic> OneBurst() {
  constexpr std::int64_t kBurstFrame = kOutputRate * 9 / 8;
  auto music = std::make_shared<DecodedMusic>();
  music->samples.assign(static_cast<std::size_t>(kOutputRate * 3 * 2), 0);
  for (std::int64_t f = kBurstFrame; f < kBurstFrame + 100; ++f) {
    music->samples[static_cast<std::size_t>(2 * f)] = 8000;
    music->samples[static_cast<std::size_t>(2 * f + 1)] = 8000;
  }
  return music;
}

// An offset 10 ms higher puts beat 0 10 ms earlier in the music: from the next pass on the burst
// comes 480 frames later in the loop, every pass as long as before.
TEST_F(LoopRenewal, ANewOffsetMovesTheMusicAgainstTheLoopFromTheNextPass) {
  SoundServer& server = *server_;
  const std::shared_ptr<const DecodedMusic> music = OneBurst();
  Player player;
  server.StartRecording();
  testing::SpinEvents(200ms);
  player.PlayMeasure(NoSteps, 2, SongTiming{0, {{0, 240}}, {}}, true, music, true);
  testing::SpinEvents(1300ms);
  player.Renew(SongTiming{0.01, {{0, 240}}, {}}, true, music);
  testing::SpinEvents(2500ms);
  player.Stop();
  const std::vector<std::int64_t> onsets = ClickOnsets(server.StopRecording(), kQuietFrames);
  ASSERT_GE(onsets.size(), 3u) << "the first pass and two after";
  constexpr std::int64_t kPass = kOutputRate;
  EXPECT_EQ(onsets[1] - onsets[0], kPass + kOutputRate / 100);
  EXPECT_EQ(onsets[2] - onsets[1], kPass);
}

}  // namespace
}  // namespace quillforge
