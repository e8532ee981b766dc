// Without any sound server: the first play says so once, later plays stay silent and say nothing.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QSignalSpy>
#include <memory>

#include "sound/player.h"
#include "tests/support/temp_folder.h"

namespace quillforge {
namespace {

TEST(NoSoundServerTest, TheFirstPlaySaysSoOnceAndNothingElseChanges) {
  testing::TempFolder runtime;
  // A runtime folder without a server, and a server address that names nothing.
  setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
  setenv("PULSE_SERVER", (runtime.path() / "none").c_str(), 1);
  Player player;
  QSignalSpy failed(&player, &Player::Failed);
  Chart chart;
  chart.measure.steps[0] = kLeft;
  player.PlayMeasure(StepsOfChart(chart), 1, SongTiming{}, false, nullptr, false);
  ASSERT_TRUE(failed.wait(10000));
  EXPECT_EQ(failed.count(), 1);
  EXPECT_TRUE(failed.front().front().toString().startsWith(QStringLiteral("音を出せません")));
  player.PlayMeasure(StepsOfChart(chart), 1, SongTiming{}, false, nullptr, true);
  EXPECT_FALSE(failed.wait(500));
  EXPECT_EQ(failed.count(), 1);
  EXPECT_FALSE(player.Heard());
  player.Stop();
  EXPECT_FALSE(player.Heard());
}

}  // namespace
}  // namespace quillforge
