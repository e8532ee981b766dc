// The preview command's WAV: what the window would play, written through the same code: clicks
// on their exact samples at their levels, the music's own samples at the right offset, silence
// outside the music, and refusals with exit status 1.
#include "cli/preview_command.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "sound/mixer.h"
#include "sound/play_plan.h"
#include "tests/sound/music_test_files.h"
#include "tests/sound/sound_server.h"
#include "tests/support/temp_folder.h"

namespace quillforge {
namespace {

using testing::ClickOnsets;
using testing::DecodedByLibsndfile;
using testing::MarkedSong;
using testing::RunTool;
using testing::TempFolder;
using testing::WriteWav;

struct Wav {
  int channels = 0;
  int rate = 0;
  int bits = 0;
  std::vector<std::int16_t> samples;
};

std::uint32_t Little(const std::string& bytes, std::size_t at, int size) {
  std::uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i) {
    value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
  }
  return value;
}

Wav ReadWav(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  Wav wav;
  if (bytes.size() < 44 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 8, "WAVEfmt ") != 0 ||
      bytes.compare(36, 4, "data") != 0 || Little(bytes, 40, 4) != bytes.size() - 44) {
    ADD_FAILURE() << "not a canonical WAV: " << path;
    return wav;
  }
  wav.channels = static_cast<int>(Little(bytes, 22, 2));
  wav.rate = static_cast<int>(Little(bytes, 24, 4));
  wav.bits = static_cast<int>(Little(bytes, 34, 2));
  for (std::size_t i = 44; i + 1 < bytes.size(); i += 2) {
    wav.samples.push_back(static_cast<std::int16_t>(Little(bytes, i, 2)));
  }
  return wav;
}

class PreviewTest : public ::testing::Test {
 protected:
  std::filesystem::path Chart(const std::string& text) {
    const auto path = folder_.path() / "chart.vlk";
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  int Run(PreviewArguments arguments) {
    errors_ = std::tmpfile();
    const int status = RunPreviewCommand(arguments, errors_);
    std::rewind(errors_);
    char buffer[1024] = {};
    message_.clear();
    while (std::fgets(buffer, sizeof buffer, errors_) != nullptr) message_ += buffer;
    std::fclose(errors_);
    return status;
  }

  TempFolder folder_;
  std::FILE* errors_ = nullptr;
  std::string message_;
};

TEST_F(PreviewTest, ClicksSitOnTheirSamplesAtTheirLevelsWithTheLeadInFirst) {
  // Measure 3 shown (the last line), measure 2 its lead-in; 150 BPM, beat 0 at 0.25 s.
  const auto chart = Chart("#001:1000\r\n#002:01000030\r\n#003:0000000000000c02\r\n");
  const auto out = folder_.path() / "out.wav";
  ASSERT_EQ(Run({chart, out, {}, {}, {}, 150.0, -0.25}), 0) << message_;
  const Wav wav = ReadWav(out);
  EXPECT_EQ(wav.channels, 2);
  EXPECT_EQ(wav.rate, 48000);
  EXPECT_EQ(wav.bits, 16);

  const auto seconds = [](double beat) { return 0.25 + beat * 60 / 150; };
  const double t0 = seconds(4);
  const auto sample = [&](double beat) { return std::llround((seconds(beat) - t0) * 48000); };
  EXPECT_EQ(static_cast<std::int64_t>(wav.samples.size() / 2), sample(12));
  // No music, so a quiet click on each beat without arrows. The lead-in "01000030" holds a step
  // on row 3 (beat 4.5) and a jump on row 13 (beat 7); measure 3 a jump on row 14 (beat 11.25)
  // and a step on row 16 (beat 11.75).
  const struct {
    double beat;
    std::int16_t level;
  } expected[] = {
      {4.0, kBeatClickLevel}, {4.5, kStepClickLevel}, {5.0, kBeatClickLevel},
      {6.0, kBeatClickLevel}, {7.0, kJumpClickLevel}, {8.0, kBeatClickLevel},
      {9.0, kBeatClickLevel}, {10.0, kBeatClickLevel}, {11.0, kBeatClickLevel},
      {11.25, kJumpClickLevel}, {11.75, kStepClickLevel},
  };
  const std::vector<std::int64_t> onsets = ClickOnsets(wav.samples, 100);
  ASSERT_EQ(onsets.size(), std::size(expected));
  for (std::size_t i = 0; i < onsets.size(); ++i) {
    EXPECT_EQ(onsets[i], sample(expected[i].beat)) << "click " << i;
    EXPECT_EQ(wav.samples[static_cast<std::size_t>(2 * onsets[i])], expected[i].level) << i;
    EXPECT_EQ(wav.samples[static_cast<std::size_t>(2 * onsets[i] + 1)], expected[i].level) << i;
  }
}

// At --speed every click sits where round((t - t0) x 48000 / s) puts it and the WAV is as long as
// that formula makes the play; a speed of 100 is the play without --speed, to the byte.
TEST_F(PreviewTest, ASlowerPreviewPutsItsClicksWhereTheFormulaSays) {
  const auto chart = Chart("#001:1000\r\n#002:01000030\r\n#003:0000000000000c02\r\n");
  const auto seconds = [](double beat) { return 0.25 + beat * 60 / 150; };
  const double t0 = seconds(4);
  const double beats[] = {4.0, 4.5, 5.0, 6.0, 7.0, 8.0, 9.0, 10.0, 11.0, 11.25, 11.75};
  for (const int speed : {50, 70, 90}) {
    SCOPED_TRACE(speed);
    const auto out = folder_.path() / "slow.wav";
    PreviewArguments arguments{chart, out, {}, {}, {}, 150.0, -0.25};
    arguments.speed_percent = speed;
    ASSERT_EQ(Run(arguments), 0) << message_;
    const Wav wav = ReadWav(out);
    const auto sample = [&](double beat) {
      return std::llround((seconds(beat) - t0) * 48000 / (speed / 100.0));
    };
    EXPECT_EQ(static_cast<std::int64_t>(wav.samples.size() / 2), sample(12));
    const std::vector<std::int64_t> onsets = ClickOnsets(wav.samples, 100);
    ASSERT_EQ(onsets.size(), std::size(beats));
    for (std::size_t i = 0; i < onsets.size(); ++i) {
      EXPECT_EQ(onsets[i], sample(beats[i])) << "click " << i;
    }
  }
  const auto full = folder_.path() / "full.wav";
  const auto plain = folder_.path() / "plain.wav";
  PreviewArguments at_full{chart, full, {}, {}, {}, 150.0, -0.25};
  at_full.speed_percent = 100;
  ASSERT_EQ(Run(at_full), 0) << message_;
  ASSERT_EQ(Run({chart, plain, {}, {}, {}, 150.0, -0.25}), 0) << message_;
  EXPECT_EQ(ReadWav(full).samples, ReadWav(plain).samples);
}

// A chart without arrows (so no clicks): every output frame i is the decoded file's frame
// i + round(t0 x 48000), silence before the song's start and after its end.
TEST_F(PreviewTest, TheMusicIsTheDecodedFileFromTheMatchingFrame) {
  const auto song = MarkedSong(6 * 48000, 48000, {1000, 50000});
  WriteWav(folder_.path() / "song.wav", song, 2, 48000);
  RunTool({"oggenc", "--quiet", "-o", folder_.path() / "song.ogg", folder_.path() / "song.wav"});
  RunTool({"lame", "--quiet", folder_.path() / "song.wav", folder_.path() / "song.mp3"});
  const auto chart = Chart("#001:0000\r\n#002:0000\r\n");
  const struct {
    std::int32_t from, to;
    double bpm, offset;
  } spans[] = {
      {1, 1, 120, 0.1},     // the lead-in starts 2.1 s before the music
      {2, 4, 137, -0.013},  // inside the music, then past its end
  };
  for (const char* name : {"song.wav", "song.ogg", "song.mp3"}) {
    const std::vector<std::int16_t> decoded = DecodedByLibsndfile(folder_.path() / name);
    for (const auto& span : spans) {
      SCOPED_TRACE(std::string(name) + " from " + std::to_string(span.from));
      const auto out = folder_.path() / "out.wav";
      ASSERT_EQ(Run({chart, out, span.from, span.to, (folder_.path() / name).string(), span.bpm,
                     span.offset}),
                0)
          << message_;
      const Wav wav = ReadWav(out);
      const double t0 = -span.offset + 4.0 * (span.from - 2) * 60 / span.bpm;
      const double end = -span.offset + 4.0 * span.to * 60 / span.bpm;
      const std::int64_t first = std::llround(t0 * 48000);
      ASSERT_EQ(static_cast<std::int64_t>(wav.samples.size() / 2), std::llround((end - t0) * 48000));
      std::int64_t differing = 0;
      for (std::int64_t i = 0; 2 * i < static_cast<std::int64_t>(wav.samples.size()); ++i) {
        const std::int64_t f = i + first;
        for (int c = 0; c < 2; ++c) {
          const std::int16_t want =
              f >= 0 && 2 * f < static_cast<std::int64_t>(decoded.size())
                  ? decoded[static_cast<std::size_t>(2 * f + c)]
                  : 0;
          differing += wav.samples[static_cast<std::size_t>(2 * i + c)] != want;
        }
      }
      EXPECT_EQ(differing, 0);
    }
  }
}

// The chart imported from a .ssc chart with a timing of its own (60 BPM; the song's is 120)
// plays at its own BPM, as the games play it: a beat every second.
TEST_F(PreviewTest, AChartWithATimingOfItsOwnInItsSimfilePlaysWithIt) {
  const auto chart = Chart("#001:1000\r\n#002:1000\r\n");
  std::ofstream(folder_.path() / "chart.ssc", std::ios::binary)
      << "#VERSION:0.83;\n#OFFSET:0;\n#BPMS:0=120;\n"
         "#NOTEDATA:;\n#STEPSTYPE:dance-single;\n#DIFFICULTY:Easy;\n#METER:1;\n"
         "#NOTES:\n0001\n0000\n0000\n0000\n;\n"
         "#NOTEDATA:;\n#STEPSTYPE:dance-single;\n#DIFFICULTY:Hard;\n#METER:9;\n"
         "#BPMS:0.000=60.000;\n#OFFSET:-0.500000;\n"
         "#NOTES:\n1000\n0000\n0000\n0000\n,\n1000\n0000\n0000\n0000\n;\n";
  const auto out = folder_.path() / "out.wav";
  ASSERT_EQ(Run({chart, out, {}, {}, {}, {}, {}}), 0) << message_;
  const Wav wav = ReadWav(out);
  constexpr std::int64_t kSamplesPerBeat = 48000;
  EXPECT_EQ(static_cast<std::int64_t>(wav.samples.size() / 2), 8 * kSamplesPerBeat);
  const std::vector<std::int64_t> onsets = ClickOnsets(wav.samples, 100);
  ASSERT_EQ(onsets.size(), 8u);
  for (std::size_t i = 0; i < onsets.size(); ++i) {
    EXPECT_EQ(onsets[i], static_cast<std::int64_t>(i) * kSamplesPerBeat) << "click " << i;
  }
}

// A song file cut short plays what it holds, as the window does, and the command says so once.
TEST_F(PreviewTest, ASongThatEndsEarlyPlaysWhatItHoldsAndSaysSo) {
  const auto song = MarkedSong(6 * 48000, 48000, {});
  WriteWav(folder_.path() / "song.wav", song, 2, 48000);
  RunTool({"oggenc", "--quiet", "-o", folder_.path() / "song.ogg", folder_.path() / "song.wav"});
  std::filesystem::resize_file(folder_.path() / "song.ogg",
                               std::filesystem::file_size(folder_.path() / "song.ogg") / 2);
  const auto chart = Chart("#001:0000\r\n");
  const auto out = folder_.path() / "out.wav";
  // The lead-in from the music's start (beat 0 at 2 s): output frame i is the song's frame i.
  ASSERT_EQ(Run({chart, out, 1, 1, (folder_.path() / "song.ogg").string(), 120.0, -2.0}), 0);
  EXPECT_TRUE(message_.starts_with("quillforge: ")) << message_;
  EXPECT_NE(message_.find("途中で切れています"), std::string::npos) << message_;
  const Wav wav = ReadWav(out);
  const std::vector<std::int16_t> held = DecodedByLibsndfile(folder_.path() / "song.ogg");
  ASSERT_EQ(wav.samples.size(), 4u * 48000 * 2);
  ASSERT_GT(held.size(), 48000u * 2);
  ASSERT_LT(held.size(), wav.samples.size());
  EXPECT_TRUE(std::equal(held.begin(), held.end(), wav.samples.begin()));
  EXPECT_TRUE(std::all_of(wav.samples.begin() + static_cast<std::ptrdiff_t>(held.size()),
                          wav.samples.end(), [](std::int16_t sample) { return sample == 0; }));
}

TEST_F(PreviewTest, WhatCannotBePreviewedFailsWithStatusOneAndWritesNothing) {
  const auto chart = Chart("#001:1000\r\n");
  const auto out = folder_.path() / "out.wav";
  const struct {
    PreviewArguments arguments;
    std::string said;
  } cases[] = {
      {{chart, out, {}, {}, (folder_.path() / "none.ogg").string(), {}, {}}, "none.ogg"},
      {{folder_.path() / "none.vlk", out, {}, {}, {}, {}, {}}, "none.vlk"},
      {{chart, out, 1, 1, {}, 0.05, {}}, "分を超えます"},
      {{chart, folder_.path() / "no" / "out.wav", {}, {}, {}, {}, {}}, "out.wav"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.said);
    EXPECT_EQ(Run(c.arguments), 1);
    EXPECT_TRUE(message_.starts_with("quillforge: ")) << message_;
    EXPECT_NE(message_.find(c.said), std::string::npos) << message_;
    EXPECT_FALSE(std::filesystem::exists(out));
  }
}

}  // namespace
}  // namespace quillforge

namespace quillforge {
namespace {

std::string Bytes(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// The play's measures and length are checked before the music is touched: a music file that
// cannot be decoded is not what is said, and a range of measures no play holds is an argument
// error (status 2, with the usage line), the chart's last measure included.
TEST_F(PreviewTest, MeasuresAndLengthAreCheckedBeforeTheMusicIsDecoded) {
  std::ofstream(folder_.path() / "noise.ogg") << "not music at all\n";
  const std::string noise = (folder_.path() / "noise.ogg").string();
  const auto out = folder_.path() / "out.wav";
  const auto chart = Chart("#001:1000\r\n#20000:1000\r\n");
  const struct {
    PreviewArguments arguments;
    int status;
    std::string said;
  } cases[] = {
      {{chart, out, 1, 1, noise, 0.05, {}}, 1, "分を超えます"},
      {{chart, out, 1, 10001, noise, {}, {}}, 2, "10000 小節までです"},
      {{chart, out, 1, {}, noise, {}, {}}, 2, "10000 小節までです"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.said);
    EXPECT_EQ(Run(c.arguments), c.status);
    EXPECT_NE(message_.find(c.said), std::string::npos) << message_;
    EXPECT_EQ(message_.find("noise.ogg"), std::string::npos) << message_;
    EXPECT_EQ(message_.find(kPreviewUsage.toStdString()) != std::string::npos, c.status == 2)
        << message_;
    EXPECT_FALSE(std::filesystem::exists(out));
  }
}

// OUT may not be a file the play reads: the chart, the simfile beside it, the music it names or
// the music given, however OUT names it (a link, another path). Each is left as it was.
TEST_F(PreviewTest, AnOutThatIsAFileThePlayReadsIsRefused) {
  const auto chart = Chart("#001:1000\r\n");
  const auto song = MarkedSong(48000, 48000, {});
  WriteWav(folder_.path() / "song.wav", song, 2, 48000);
  WriteWav(folder_.path() / "other.wav", song, 2, 48000);
  std::ofstream(folder_.path() / "chart.sm", std::ios::binary)
      << "#MUSIC:song.wav;\n#OFFSET:0;\n#BPMS:0=120;\n";
  std::filesystem::create_symlink(chart, folder_.path() / "link.vlk");
  std::filesystem::create_hard_link(folder_.path() / "song.wav", folder_.path() / "hard.wav");
  const std::string other = (folder_.path() / "other.wav").string();
  const struct {
    std::filesystem::path out;
    std::optional<std::string> music;
    const char* said;
  } cases[] = {
      {chart, {}, "脚譜ﾌｧｲﾙ"},
      {folder_.path() / "link.vlk", {}, "脚譜ﾌｧｲﾙ"},
      {folder_.path() / "." / "chart.sm", {}, "chart.sm"},
      {folder_.path() / "song.wav", {}, "曲ﾌｧｲﾙ"},
      {folder_.path() / "hard.wav", {}, "曲ﾌｧｲﾙ"},
      {other, other, "曲ﾌｧｲﾙ"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.out.string());
    const std::string before = Bytes(c.out);
    EXPECT_EQ(Run({chart, c.out, {}, {}, c.music, {}, {}}), 2);
    EXPECT_NE(message_.find(c.said), std::string::npos) << message_;
    EXPECT_NE(message_.find(kPreviewUsage.toStdString()), std::string::npos) << message_;
    EXPECT_EQ(Bytes(c.out), before);
  }
  // A WAV of another name is written.
  EXPECT_EQ(Run({chart, folder_.path() / "out.wav", {}, {}, {}, {}, {}}), 0) << message_;
}

// The peak memory of a child process that runs the preview, in kB.
long PeakKilobytesOfPreview(const PreviewArguments& arguments) {
  const pid_t child = fork();
  if (child == 0) {
    std::FILE* errors = std::fopen("/dev/null", "w");
    _exit(RunPreviewCommand(arguments, errors));
  }
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  return usage.ru_maxrss;
}

// The WAV is written as it is mixed: five minutes of play (58 MB of samples) take no more memory
// than one measure does, give or take a little, instead of the mix and a second copy of it.
TEST_F(PreviewTest, TheWavIsWrittenAsItIsMixedWithoutACopyInMemory) {
  const auto chart = Chart("#001:1000\r\n#150:1000\r\n");
  const auto out = folder_.path() / "out.wav";
  const long one = PeakKilobytesOfPreview({chart, out, 150, 150, {}, 120.0, 0.0});
  const long many = PeakKilobytesOfPreview({chart, out, 1, 150, {}, 120.0, 0.0});
  EXPECT_EQ(std::filesystem::file_size(out), 44u + 4u * 48000 * 2 * 151);
  EXPECT_LT(many - one, 16 * 1024) << one << " kB for a measure, " << many << " kB for 150";
}

// Numbers in the simfile that no play can use are refused with the file, the tag and the reason,
// instead of an empty WAV; given on the command line instead, they are not read.
TEST_F(PreviewTest, SimfileNumbersNoPlayCanUseAreRefusedWithTheFileAndTheTag) {
  const auto chart = Chart("#001:1000\r\n");
  const auto out = folder_.path() / "out.wav";
  const auto simfile = folder_.path() / "chart.sm";
  const struct {
    const char* tags;
    const char* tag;
  } cases[] = {
      {"#OFFSET:-1e17;\n#BPMS:0=120;\n", "#OFFSET"},
      {"#OFFSET:0;\n#BPMS:0=1e300;\n", "#BPMS"},
      {"#OFFSET:0;\n#BPMS:0=120,4=1e300;\n", "#BPMS"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tags);
    std::ofstream(simfile, std::ios::binary) << c.tags;
    EXPECT_EQ(Run({chart, out, {}, {}, {}, {}, {}}), 1);
    EXPECT_NE(message_.find(simfile.string()), std::string::npos) << message_;
    EXPECT_NE(message_.find(c.tag), std::string::npos) << message_;
    EXPECT_FALSE(std::filesystem::exists(out));
  }
  std::ofstream(simfile, std::ios::binary) << "#OFFSET:-1e17;\n#BPMS:0=1e300;\n";
  EXPECT_EQ(Run({chart, out, {}, {}, {}, 120.0, 0.0}), 0) << message_;
}

// Timing the play leaves out is said as the window says it, and the rest plays.
TEST_F(PreviewTest, TimingItDoesNotPlayIsSaidAndTheRestPlays) {
  const auto chart = Chart("#001:1000\r\n");
  const auto out = folder_.path() / "out.wav";
  const struct {
    const char* file;
    const char* tags;
    bool said;
  } cases[] = {
      {"chart.ssc", "#VERSION:0.83;\n#BPMS:0=120;\n#DELAYS:1=0.5;\n", true},
      {"chart.ssc", "#VERSION:0.83;\n#BPMS:0=120;\n#WARPS:2=1;\n", true},
      {"chart.sm", "#BPMS:0=120,4=-60;\n", true},
      {"chart.sm", "#BPMS:0=120;\n#STOPS:2=0.5;\n", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tags);
    std::filesystem::remove(folder_.path() / "chart.sm");
    std::filesystem::remove(folder_.path() / "chart.ssc");
    std::ofstream(folder_.path() / c.file, std::ios::binary) << c.tags;
    EXPECT_EQ(Run({chart, out, {}, {}, {}, {}, {}}), 0) << message_;
    EXPECT_EQ(message_, c.said ? "quillforge: " + std::string(kUnplayedTimingText) + "\n" : "");
    EXPECT_TRUE(std::filesystem::exists(out));
  }
}

}  // namespace
}  // namespace quillforge
