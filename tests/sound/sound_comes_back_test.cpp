// Sound that comes back: a play asked for without a server, or after the server went away, says
// so once; the next play once a server is there again is heard, with nothing to restart.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QSignalSpy>
#include <chrono>
#include <memory>
#include <optional>

#include "sound/mixer.h"
#include "sound/sound_output.h"
#include "tests/sound/sound_server.h"
#include "tests/support/spin_events.h"
#include "tests/support/temp_folder.h"

namespace quillforge {
namespace {

using testing::ClickOnsets;
using testing::SoundServer;
using namespace std::chrono_literals;

// A tenth of a second with a click at its start.
std::shared_ptr<const std::vector<std::int16_t>> OneClick() {
  auto sound = std::make_shared<std::vector<std::int16_t>>(kOutputRate / 10 * kOutputChannels, 0);
  for (std::size_t value = 0; value < 96; ++value) (*sound)[value] = kStepClickLevel;
  return sound;
}

// Plays the click on the server and tells whether its monitor heard it.
bool HeardOn(SoundServer& server, SoundOutput& output) {
  server.StartRecording();
  testing::SpinEvents(100ms);
  output.Play(OneClick(), 0, false);
  testing::SpinEvents(800ms);
  return !ClickOnsets(server.StopRecording(), 1000).empty();
}

TEST(SoundComesBackTest, APlayAfterTheServerCameBackIsHeardAndEachLossIsSaidOnce) {
  testing::TempFolder runtime;
  setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
  SoundOutput output;
  QSignalSpy failed(&output, &SoundOutput::Failed);

  // No server yet: said once, however often it is tried, and no play is under way.
  output.Play(OneClick(), 0, false);
  ASSERT_TRUE(failed.wait(5000));
  EXPECT_TRUE(failed.front().front().toString().startsWith(QStringLiteral("音を出せません")));
  output.Play(OneClick(), 0, false);
  EXPECT_FALSE(failed.wait(500));
  EXPECT_FALSE(output.PlayedFrames());

  {
    // The server starts: the next play is heard, with nothing more said.
    SoundServer server;
    EXPECT_TRUE(HeardOn(server, output));
    EXPECT_TRUE(HeardOn(server, output));
    EXPECT_EQ(failed.count(), 1);
  }

  // The server went away: the next play says so once more.
  output.Play(OneClick(), 0, false);
  ASSERT_TRUE(failed.wait(5000));
  EXPECT_EQ(failed.count(), 2);
  EXPECT_FALSE(output.PlayedFrames());

  // And it comes back again.
  SoundServer server;
  EXPECT_TRUE(HeardOn(server, output));
  EXPECT_EQ(failed.count(), 2);
}

// The server stops in the middle of a loop: the play ends and says so once.
TEST(SoundComesBackTest, AServerThatStopsDuringALoopEndsThePlayAndSaysSo) {
  SoundOutput output;
  QSignalSpy failed(&output, &SoundOutput::Failed);
  {
    SoundServer server;
    output.Play(OneClick(), 0, true);
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (output.PlayedFrames().value_or(0) < kOutputRate / 5 &&
           std::chrono::steady_clock::now() < deadline) {
      testing::SpinEvents(10ms);
    }
    ASSERT_GE(output.PlayedFrames().value_or(0), kOutputRate / 5);
  }
  ASSERT_TRUE(failed.wait(5000));
  EXPECT_EQ(failed.count(), 1);
  EXPECT_FALSE(output.PlayedFrames());
  EXPECT_FALSE(failed.wait(500));
}

}  // namespace
}  // namespace quillforge
