// The music decoder: WAV, FLAC, Ogg Vorbis and MP3 made at test time, resampling, and every way a
// file can be refused, each message naming the file and the reason.
#include "sound/music_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "sound/play_plan.h"
#include "sound/wav_writer.h"
#include "tests/sound/music_test_files.h"
#include "tests/support/temp_folder.h"

namespace quillforge {
namespace {

using testing::DecodedByLibsndfile;
using testing::LoudestNear;
using testing::MarkedSong;
using testing::RunTool;
using testing::TempFolder;
using testing::WriteWav;

const std::vector<std::int64_t> kMarks{12000, 48000, 100001, 150000};
constexpr std::int64_t kSongFrames = 192000;

TEST(MusicFileTest, AWavAtTheOutputRateComesBackSampleForSample) {
  TempFolder folder;
  const auto song = MarkedSong(kSongFrames, kOutputRate, kMarks);
  WriteWav(folder.path() / "song.wav", song, 2, kOutputRate);
  EXPECT_EQ(DecodeMusicFile(folder.path() / "song.wav").samples, song);
}

TEST(MusicFileTest, MonoIsOnBothChannelsAndOtherRatesAreResampledOnce) {
  TempFolder folder;
  const auto mono = MarkedSong(kSongFrames, kOutputRate, kMarks, 1);
  WriteWav(folder.path() / "mono.wav", mono, 1, kOutputRate);
  const DecodedMusic decoded = DecodeMusicFile(folder.path() / "mono.wav");
  ASSERT_EQ(decoded.frames(), kSongFrames);
  for (std::int64_t f = 0; f < kSongFrames; ++f) {
    ASSERT_EQ(decoded.samples[static_cast<std::size_t>(2 * f)], mono[static_cast<std::size_t>(f)]);
    ASSERT_EQ(decoded.samples[static_cast<std::size_t>(2 * f + 1)], mono[static_cast<std::size_t>(f)]);
  }

  for (const int rate : {44100, 22050, 96000}) {
    SCOPED_TRACE(rate);
    const std::int64_t frames = kSongFrames * rate / kOutputRate;
    std::vector<std::int64_t> marks;
    for (const std::int64_t mark : kMarks) marks.push_back(mark * rate / kOutputRate);
    WriteWav(folder.path() / "other.wav", MarkedSong(frames, rate, marks), 2, rate);
    const DecodedMusic resampled = DecodeMusicFile(folder.path() / "other.wav");
    EXPECT_NEAR(resampled.frames(), frames * kOutputRate / rate, 2);
    for (const std::int64_t mark : marks) {
      const std::int64_t at = mark * kOutputRate / rate;
      EXPECT_NEAR(LoudestNear(resampled.samples, at, 50), at, 1);
    }
  }
}

// The encoders at test time; the decoder keeps the song's length and its marks in place. MP3
// through mpg123 loses LAME's encoder delay and padding, as its header states them.
TEST(MusicFileTest, FlacOggAndMp3KeepTheirMarksWhereTheSongHasThem) {
  TempFolder folder;
  const auto song = MarkedSong(kSongFrames, kOutputRate, kMarks);
  WriteWav(folder.path() / "song.wav", song, 2, kOutputRate);
  RunTool({"flac", "--silent", "-o", folder.path() / "song.flac", folder.path() / "song.wav"});
  RunTool({"oggenc", "--quiet", "-q", "6", "-o", folder.path() / "song.ogg",
           folder.path() / "song.wav"});
  RunTool({"lame", "--quiet", "-b", "192", folder.path() / "song.wav", folder.path() / "song.mp3"});

  EXPECT_EQ(DecodeMusicFile(folder.path() / "song.flac").samples, song);
  for (const char* name : {"song.ogg", "song.mp3"}) {
    SCOPED_TRACE(name);
    const DecodedMusic decoded = DecodeMusicFile(folder.path() / name);
    // What libsndfile alone gives, through the same reads.
    EXPECT_EQ(decoded.samples, DecodedByLibsndfile(folder.path() / name));
    EXPECT_EQ(decoded.frames(), kSongFrames);
    for (const std::int64_t mark : kMarks) EXPECT_EQ(LoudestNear(decoded.samples, mark, 2000), mark);
  }
}

TEST(MusicFileTest, AFileThatCannotBePlayedIsRefusedWithItsNameAndTheReason) {
  TempFolder folder;
  const auto path = [&](const char* name) { return (folder.path() / name).string(); };
  mkfifo(path("fifo.ogg").c_str(), 0600);
  std::filesystem::create_directory(path("folder.ogg"));
  std::ofstream(path("empty.ogg"));
  std::ofstream(path("text.mp3")) << "not music at all\n";
  // 20 minutes and a second of 8 kHz mono: small, and too long.
  std::vector<std::int16_t> long_song(static_cast<std::size_t>(8000 * (kLongestMusicSeconds + 1)));
  WriteWav(path("long.wav"), long_song, 1, 8000);

  const struct {
    const char* name;
    const char* reason;
  } cases[] = {
      {"missing.ogg", "ﾌｧｲﾙがありません"},
      {"fifo.ogg", "通常のﾌｧｲﾙではありません"},
      {"folder.ogg", "ﾌｫﾙﾀﾞです"},
      {"empty.ogg", "音声ﾌｧｲﾙとして読めません"},
      {"text.mp3", "音声ﾌｧｲﾙとして読めません"},
      {"long.wav", "20 分より長い曲です"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      DecodeMusicFile(path(c.name));
      ADD_FAILURE() << "not refused";
    } catch (const MusicFileError& error) {
      const std::string message = error.what();
      EXPECT_NE(message.find(path(c.name)), std::string::npos) << message;
      EXPECT_NE(message.find(c.reason), std::string::npos) << message;
    }
  }
}

}  // namespace
}  // namespace quillforge
