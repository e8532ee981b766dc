// The decoder's thread as the window uses it: the song decoded and announced once, a file that
// ends early said once while what it holds plays.
#include "sound/music_decoder.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <filesystem>

#include "sound/play_plan.h"
#include "tests/sound/music_test_files.h"
#include "tests/support/temp_folder.h"

namespace quillforge {
namespace {

using testing::MarkedSong;
using testing::RunTool;
using testing::TempFolder;
using testing::WriteWav;

TEST(MusicDecoderTest, AFileThatEndsEarlyIsSaidOnceAndWhatItHoldsPlays) {
  TempFolder folder;
  const auto wav = folder.path() / "song.wav";
  const auto ogg = folder.path() / "song.ogg";
  WriteWav(wav, MarkedSong(6 * kOutputRate, kOutputRate, {}), 2, kOutputRate);
  RunTool({"oggenc", "--quiet", "-o", ogg, wav});
  std::filesystem::resize_file(ogg, std::filesystem::file_size(ogg) / 2);

  MusicDecoder decoder;
  QSignalSpy decoded(&decoder, &MusicDecoder::Decoded);
  QSignalSpy warned(&decoder, &MusicDecoder::Warned);
  QSignalSpy failed(&decoder, &MusicDecoder::Failed);
  decoder.Decode(ogg);
  ASSERT_TRUE(decoded.wait(10000));
  ASSERT_EQ(warned.count(), 1);
  EXPECT_TRUE(warned.front().front().toString().contains(QString::fromStdString(ogg.string())));
  EXPECT_TRUE(warned.front().front().toString().contains(QStringLiteral("途中で切れています")));
  EXPECT_EQ(failed.count(), 0);
  ASSERT_TRUE(decoder.music());
  EXPECT_GT(decoder.music()->frames(), kOutputRate);

  // The whole file says nothing.
  decoder.Decode(wav);
  ASSERT_TRUE(decoded.wait(10000));
  EXPECT_EQ(warned.count(), 1);
}

}  // namespace
}  // namespace quillforge
