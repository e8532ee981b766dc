// "quillforge sync": its arguments, its exit statuses and its output, on music files written by
// the test (stereo 48 kHz, mono 8 kHz, silence, a file that is no music, none at all).
#include "cli/sync_command.h"

#include <gtest/gtest.h>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "tests/sound/music_test_files.h"
#include "tests/support/temp_folder.h"
#include "tests/sync/drum_music.h"

namespace quillforge {
namespace {

using testing::TempFolder;

// Checks the command in two stages: argument lists go through the parser alone, then whole runs go
// from a music file in a temporary folder to the captured output. The runs call the command
// function in this process with temporary streams in place of the terminal, so status, output and
// errors can be compared separately. The last test feeds hand-made results straight to the
// formatters, without any detection.
struct ParseCase {
  std::vector<std::string> arguments;
  CommandLine::Action action;
  std::string music;
  bool json = false;
};

TEST(SyncArgumentsTest, ReadsTheMusicAndJson) {
  // Rows that leave out the last field expect json to be false. After "--" an argument is no
  // longer an option, so "--json" there is the name of the music file.
  for (const ParseCase& c : std::vector<ParseCase>{
           {{"quillforge", "sync", "song.ogg"}, CommandLine::Action::kSync, "song.ogg"},
           {{"quillforge", "sync", "--json", "song.ogg"},
            CommandLine::Action::kSync,
            "song.ogg",
            true},
           {{"quillforge", "sync", "song.ogg", "--json"},
            CommandLine::Action::kSync,
            "song.ogg",
            true},
           {{"quillforge", "sync", "--", "--json"}, CommandLine::Action::kSync, "--json"},
           {{"quillforge", "sync", "--help"}, CommandLine::Action::kHelp, ""},
           {{"quillforge", "sync"}, CommandLine::Action::kUsageError, ""},
           {{"quillforge", "sync", "a.ogg", "b.ogg"}, CommandLine::Action::kUsageError, ""},
           {{"quillforge", "sync", "--bpm", "a.ogg"}, CommandLine::Action::kUsageError, ""},
       }) {
    const CommandLine command = ParseCommandLine(c.arguments);
    const std::string given = c.arguments.back();
    EXPECT_EQ(command.action, c.action) << given;
    // The music and json fields are compared only for a sync action; for help and usage errors the
    // table's values for them are not looked at.
    if (c.action == CommandLine::Action::kSync) {
      EXPECT_EQ(command.sync_arguments.music, c.music) << given;
      EXPECT_EQ(command.sync_arguments.json, c.json) << given;
    }
    if (c.action == CommandLine::Action::kUsageError) {
      EXPECT_TRUE(command.error.contains(kSyncUsage)) << command.error.toStdString();
    }
  }
}

TEST(SyncArgumentsTest, HelpNamesTheCommand) {
  EXPECT_TRUE(HelpText().contains(kSyncUsage));
}

// What a run printed on each stream, and its status.
struct CommandRun {
  int status;
  std::string out;
  std::string errors;
};

// Runs the command with two temporary files as its streams and reads them back whole. Both are
// closed here, so the returned texts are all that remains of them.
CommandRun RunSync(const std::string& music, bool json) {
  std::FILE* out = std::tmpfile();
  std::FILE* errors = std::tmpfile();
  CommandRun run;
  run.status = RunSyncCommand(SyncArguments{music, json}, out, errors);
  for (auto [stream, text] : {std::pair{out, &run.out}, std::pair{errors, &run.errors}}) {
    // The command leaves the position at the end of what it wrote; without going back to the
    // start, the read would find nothing.
    std::rewind(stream);
    char buffer[4096];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, stream)) > 0) text->append(buffer, got);
    std::fclose(stream);
  }
  return run;
}

// Writes 20 seconds of drums, thinned to the wanted rate by keeping one frame in every step: 48000
// / 8000 = 6, so every sixth. The rate must divide 48000 evenly, and channels may be 1 or 2, since
// the source is interleaved stereo.
void WriteDrums(const std::string& path, double bpm, double first_beat, int channels, int rate) {
  const DecodedMusic music = testing::DrumMusic(bpm, first_beat, 20);
  std::vector<std::int16_t> samples;
  const int step = 48000 / rate;
  for (std::int64_t frame = 0; frame < music.frames(); frame += step) {
    for (int channel = 0; channel < channels; ++channel) {
      samples.push_back(music.samples[static_cast<std::size_t>(2 * frame + channel)]);
    }
  }
  testing::WriteWav(path, samples, channels, rate);
}

TEST(SyncCommandTest, PrintsTheBestFirstOneALine) {
  TempFolder folder;
  const std::string song = folder.PathOf("song.wav");
  WriteDrums(song, 140, 0.5, 2, 48000);
  const CommandRun run = RunSync(song, false);
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.errors, "");
  // The offset is the first beat's time negated. The last line starts half a beat later: a beat at
  // 140 BPM lasts 60 / 140 = 0.4286 s, so 0.5 + 0.2143 = 0.714. The comparison is exact, so it
  // also fixes the order of the candidates and the three decimals.
  EXPECT_EQ(run.out,
            "140.000 BPM, offset -0.500 s\n"
            "280.000 BPM, offset -0.500 s\n"
            "70.000 BPM, offset -0.500 s\n"
            "140.000 BPM, offset -0.714 s\n");
}

TEST(SyncCommandTest, JsonIsAnArrayOfBpmOffsetAndKind) {
  TempFolder folder;
  const std::string song = folder.PathOf("song.wav");
  WriteDrums(song, 120, 0.25, 2, 48000);
  const CommandRun run = RunSync(song, true);
  ASSERT_EQ(run.status, 0) << run.errors;
  const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(run.out));
  ASSERT_TRUE(document.isArray()) << run.out;
  const QJsonArray array = document.array();
  // This must stop the test on a mismatch, because the loop below indexes the four-element tables
  // by the array's size.
  ASSERT_EQ(array.size(), 4);
  const char* kinds[] = {"best", "double", "half", "half-beat-later"};
  const double bpms[] = {120, 240, 60, 120};
  // Half a beat at 120 BPM is 0.25 s, which moves the last offset from -0.25 to -0.5.
  const double offsets[] = {-0.25, -0.25, -0.25, -0.5};
  for (qsizetype i = 0; i < array.size(); ++i) {
    const QJsonObject object = array[i].toObject();
    EXPECT_EQ(object.size(), 3);
    EXPECT_EQ(object["kind"].toString().toStdString(), kinds[i]);
    EXPECT_NEAR(object["bpm"].toDouble(), bpms[i], 0.001);
    EXPECT_NEAR(object["offset"].toDouble(), offsets[i], 0.005);
  }
}

// Mono at 8 kHz reaches the detector as every other file does: 48 kHz stereo.
TEST(SyncCommandTest, MonoAt8kHz) {
  TempFolder folder;
  const std::string song = folder.PathOf("mono.wav");
  WriteDrums(song, 100, 0.3, 1, 8000);
  const CommandRun run = RunSync(song, false);
  EXPECT_EQ(run.status, 0) << run.errors;
  double bpm = 0, offset = 0;
  ASSERT_EQ(std::sscanf(run.out.c_str(), "%lf BPM, offset %lf s", &bpm, &offset), 2) << run.out;
  // Exact equality works because the number is read back from text; the tempo has to print as 100
  // after rounding.
  EXPECT_EQ(bpm, 100);
  EXPECT_NEAR(offset, -0.3, 0.005);
}

TEST(SyncCommandTest, FailuresSayWhatAndExitWithOne) {
  TempFolder folder;
  const std::string silence = folder.PathOf("silence.wav");
  // Ten seconds of two interleaved channels, all zero: a valid music file in which there is no
  // beat to find.
  testing::WriteWav(silence, std::vector<std::int16_t>(48000 * 2 * 10), 2, 48000);
  const std::string text = folder.PathOf("notes.wav");
  {
    std::ofstream file(text);
    file << "no music here\n";
  }
  struct Case {
    std::string music;
    std::string said;
  };
  // For files that can't be used as music the message must contain the path; for silence, which
  // reads well, it must say that no tempo was found.
  for (const Case& c : std::vector<Case>{
           {silence, "ﾃﾝﾎﾟが見つかりません"},
           {text, text},
           {folder.PathOf("missing.ogg"), folder.PathOf("missing.ogg")},
       }) {
    // The json flag must not change a failure: the output stream stays empty, without even an
    // empty array, and the message goes to the error stream as plain text.
    for (const bool json : {false, true}) {
      const CommandRun run = RunSync(c.music, json);
      EXPECT_EQ(run.status, 1) << c.music;
      EXPECT_EQ(run.out, "") << c.music;
      EXPECT_TRUE(run.errors.starts_with("quillforge: ")) << run.errors;
      EXPECT_NE(run.errors.find(c.said), std::string::npos) << run.errors;
      EXPECT_TRUE(run.errors.ends_with("\n")) << run.errors;
    }
  }
}

TEST(SyncCommandTest, LinesHaveTheirForm) {
  TempoResult result;
  result.candidates = CandidatesOf(87.5, 0.0004);
  const std::regex line(R"(\d+\.\d{3} BPM, offset -?\d+\.\d{3} s)");
  std::size_t start = 0;
  const std::string text = TempoLines(result);
  // Walks the text one newline at a time, matching each line without its newline. The pattern has
  // to cover the whole line, so extra text on either side fails.
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    EXPECT_TRUE(std::regex_match(text.substr(start, end - start), line)) << text;
  }
  // An offset that rounds to zero is shown as zero, whichever side it lies on.
  result.candidates = {{120, -0.0004, TempoKind::kBest}};
  EXPECT_EQ(TempoLines(result), "120.000 BPM, offset 0.000 s\n");
  // With no candidates the plain form is empty, while the JSON form is still a complete document,
  // an empty array.
  EXPECT_EQ(TempoLines(TempoResult{}), "");
  EXPECT_EQ(TempoJson(TempoResult{}), "[]\n");
}

}  // namespace
}  // namespace quillforge
