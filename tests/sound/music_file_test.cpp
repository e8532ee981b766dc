// The music decoder: WAV, FLAC, Ogg Vorbis and MP3 made at test time, every sample type, rate and
// channel count, resampling, and every way a file can be refused, each message naming the file and
// the reason.
#include "sound/music_file.h"

#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/stat.h>

#include <cmath>
#include <fstream>
#include <numbers>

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
using testing::WriteSoundFile;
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

// Every sample type at every common rate and channel count, written by libsndfile and decoded
// against the samples written. At 48 kHz a float becomes the nearest 16-bit value (held within
// 16 bits) and an integer keeps its top 16 bits; at other rates the resampled song follows the
// written hum to within its quantisation. Channel 0 plays left, channel 1 right (a mono song on
// both); further channels are not heard.
TEST(MusicFileTest, EverySampleTypeRateAndChannelCountDecodesToTheSamplesWritten) {
  TempFolder folder;
  const struct {
    const char* name;
    int format;
    int bits;  // of precision: a float's mantissa
    bool floating;
  } types[] = {
      {"wav u8", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 8, false},
      {"wav 16", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 16, false},
      {"wav 24", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 24, false},
      {"wav 32", SF_FORMAT_WAV | SF_FORMAT_PCM_32, 32, false},
      {"wav float", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 24, true},
      {"wav double", SF_FORMAT_WAV | SF_FORMAT_DOUBLE, 32, true},
      {"flac 8", SF_FORMAT_FLAC | SF_FORMAT_PCM_S8, 8, false},
      {"flac 16", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 16, false},
      {"flac 24", SF_FORMAT_FLAC | SF_FORMAT_PCM_24, 24, false},
  };
  // Each channel a hum of its own pitch and level, so a channel heard in the wrong place shows.
  const auto hum = [](int channel, double seconds) {
    return (0.5 - 0.05 * channel) *
           std::sin(2 * std::numbers::pi * (220 + 110 * channel) * seconds);
  };
  for (const auto& type : types) {
    const double steps = std::ldexp(1.0, type.bits - 1);
    const auto written = [&](int channel, std::int64_t frame, int rate) {
      return std::round(hum(channel, static_cast<double>(frame) / rate) * steps) / steps;
    };
    for (const int rate : {8000, 44100, 48000, 96000, 192000}) {
      for (const int channels : {1, 2, 6}) {
        SCOPED_TRACE(std::string(type.name) + " at " + std::to_string(rate) + " Hz, " +
                     std::to_string(channels) + " channels");
        const std::int64_t frames = rate / 4;
        std::vector<double> samples;
        for (std::int64_t f = 0; f < frames; ++f) {
          for (int c = 0; c < channels; ++c) samples.push_back(written(c, f, rate));
        }
        const auto path = folder.path() / "song";
        WriteSoundFile(path, type.format, samples, channels, rate);
        const DecodedMusic decoded = DecodeMusicFile(path);
        const int right = channels > 1 ? 1 : 0;
        if (rate == kOutputRate) {
          ASSERT_EQ(decoded.frames(), frames);
          std::int64_t differing = 0;
          for (std::int64_t f = 0; f < frames; ++f) {
            for (const auto& [out, in] : {std::pair{0, 0}, std::pair{1, right}}) {
              const double value = written(in, f, rate) * 32768;
              const auto want = static_cast<std::int16_t>(
                  type.floating ? std::lround(value) : std::lround(std::floor(value)));
              differing += decoded.samples[static_cast<std::size_t>(2 * f + out)] != want;
            }
          }
          EXPECT_EQ(differing, 0);
          continue;
        }
        EXPECT_NEAR(decoded.frames(), frames * kOutputRate / rate, 2);
        // Within a step of the type's quantisation and a few of the resampler's (a frame late
        // would be some 80 off), away from the ends, where the resampler has half its window.
        const double tolerance = 4 + std::max(1.0, std::ldexp(1.0, 16 - type.bits));
        double worst = 0;
        for (std::int64_t f = kOutputRate / 50; f + kOutputRate / 50 < decoded.frames(); ++f) {
          for (const auto& [out, in] : {std::pair{0, 0}, std::pair{1, right}}) {
            const double want = hum(in, static_cast<double>(f) / kOutputRate) * 32768;
            worst = std::max(
                worst, std::abs(decoded.samples[static_cast<std::size_t>(2 * f + out)] - want));
          }
        }
        EXPECT_LE(worst, tolerance);
      }
    }
  }
}

// Floats at and beyond full scale are held within 16 bits, as the mix holds its sum.
TEST(MusicFileTest, FloatsBeyondFullScaleAreHeldWithinSixteenBits) {
  TempFolder folder;
  const std::vector<double> samples{1.5, -1.5, 1.0, -1.0, 0.5, -0.5, 0.25 / 32768, -0.75 / 32768};
  const std::vector<std::int16_t> want{32767, -32768, 32767, -32768, 16384, -16384, 0, -1};
  for (const int subtype : {SF_FORMAT_FLOAT, SF_FORMAT_DOUBLE}) {
    SCOPED_TRACE(subtype);
    WriteSoundFile(folder.path() / "loud.wav", SF_FORMAT_WAV | subtype, samples, 2, kOutputRate);
    EXPECT_EQ(DecodeMusicFile(folder.path() / "loud.wav").samples, want);
  }
}

// The bytes this process has read from files so far (the kernel's count, mapped pages aside).
std::int64_t BytesRead() {
  std::ifstream io("/proc/self/io");
  std::string key;
  std::int64_t value = 0;
  while (io >> key >> value) {
    if (key == "rchar:") return value;
  }
  return -1;
}

// A WAV whose header states 40 minutes of 48 kHz 16-bit stereo, its samples a hole in the file:
// the length is refused from the header, without reading the samples (nor holding them).
TEST(MusicFileTest, ASongTooLongByItsHeaderIsRefusedWithoutReadingItsSamples) {
  TempFolder folder;
  const auto path = folder.path() / "long.wav";
  const std::int64_t frames = std::int64_t{40} * 60 * kOutputRate;
  std::string header = WavBytes({}, 2, kOutputRate);
  const auto data_size = static_cast<std::uint32_t>(frames * 4);
  for (int i = 0; i < 4; ++i) {
    header[static_cast<std::size_t>(40 + i)] = static_cast<char>(data_size >> (8 * i) & 0xff);
    header[static_cast<std::size_t>(4 + i)] = static_cast<char>((data_size + 36) >> (8 * i) & 0xff);
  }
  std::ofstream(path, std::ios::binary) << header;
  std::filesystem::resize_file(path, 44 + std::uintmax_t{data_size});

  const std::int64_t before = BytesRead();
  ASSERT_GE(before, 0);
  EXPECT_THROW(DecodeMusicFile(path), MusicFileError);
  EXPECT_LT(BytesRead() - before, std::int64_t{1} << 20);
}

// The decoded song holds what it needs: no room for more samples than it has beyond a little,
// whether copied, spread from mono or resampled. The frame counts sit just past a power of two,
// where a growing buffer would hold nearly twice the song.
TEST(MusicFileTest, ADecodedSongHoldsTheMemoryItNeeds) {
  TempFolder folder;
  const struct {
    int rate;
    int channels;
  } songs[] = {{kOutputRate, 2}, {kOutputRate, 1}, {44100, 2}, {96000, 6}};
  for (const auto& song : songs) {
    SCOPED_TRACE(std::to_string(song.rate) + " Hz, " + std::to_string(song.channels) + " channels");
    const std::int64_t out_frames = (std::int64_t{1} << 18) + 5000;
    const std::int64_t frames = out_frames * song.rate / kOutputRate;
    WriteWav(folder.path() / "song.wav", MarkedSong(frames, song.rate, {}, song.channels),
             song.channels, song.rate);
    const DecodedMusic decoded = DecodeMusicFile(folder.path() / "song.wav");
    EXPECT_NEAR(decoded.frames(), out_frames, 2);
    EXPECT_LE(decoded.samples.capacity() - decoded.samples.size(), std::size_t{1} << 16);
  }
}

// A file cut short (a download stopped, a copy to a full disk) plays what it holds, and says so
// once: the file, how long the song is where its header says, and how much of it there is. The
// same file whole says nothing.
TEST(MusicFileTest, AFileThatEndsEarlyPlaysWhatItHoldsAndSaysHowMuch) {
  TempFolder folder;
  const auto path = [&](const std::string& name) { return folder.path() / name; };
  const auto song = MarkedSong(10 * kOutputRate, kOutputRate, {});
  WriteWav(path("song.wav"), song, 2, kOutputRate);
  RunTool({"flac", "--silent", "-o", path("song.flac"), path("song.wav")});
  RunTool({"oggenc", "--quiet", "-o", path("song.ogg"), path("song.wav")});
  RunTool({"lame", "--quiet", path("song.wav"), path("song.mp3")});
  std::vector<double> floats;
  for (const std::int16_t sample : song) floats.push_back(sample / 32768.0);
  WriteSoundFile(path("song.opus"), SF_FORMAT_OGG | SF_FORMAT_OPUS, floats, 2, kOutputRate);
  const struct {
    const char* name;
    const char* said;  // the song's length by its header, where it states one
  } files[] = {{"song.wav", "0:10 の曲のうち 0:05 まで"},
               {"song.flac", "0:10 の曲のうち 0:0"},
               {"song.ogg", "(0:0"},
               {"song.opus", "(0:0"},
               {"song.mp3", "0:10 の曲のうち 0:0"}};
  for (const auto& file : files) {
    SCOPED_TRACE(file.name);
    const DecodedMusic whole = DecodeMusicFile(path(file.name));
    EXPECT_FALSE(whole.ends_early) << *whole.ends_early;
    const auto cut = path(std::string("cut-") + file.name);
    std::filesystem::copy_file(path(file.name), cut);
    std::filesystem::resize_file(cut, std::filesystem::file_size(cut) * 55 / 100);
    const DecodedMusic held = DecodeMusicFile(cut);
    ASSERT_TRUE(held.ends_early);
    EXPECT_NE(held.ends_early->find(cut.string()), std::string::npos) << *held.ends_early;
    EXPECT_NE(held.ends_early->find("途中で切れています"), std::string::npos) << *held.ends_early;
    EXPECT_NE(held.ends_early->find(file.said), std::string::npos) << *held.ends_early;
    // What it holds is the song as far as it goes.
    EXPECT_GT(held.frames(), 2 * kOutputRate);
    EXPECT_LT(held.frames(), whole.frames());
    const std::int64_t compared = held.frames() - kOutputRate / 10;
    EXPECT_TRUE(std::equal(held.samples.begin(), held.samples.begin() + 2 * compared,
                           whole.samples.begin()));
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
