// The export operation on disk: new files, merges, refused and read-only targets, the chart as
// the save would write it, and what the form is filled with.
#include "document/chart_export.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "document/chart_document.h"
#include "formats/simfile_writer.h"
#include "formats/song_changes.h"
#include "model/save_services.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/temp_folder.h"

namespace quillforge {
namespace {

using testing::TempFolder;

SongSettings Song() {
  SongSettings song;
  song.title = "T";
  song.bpm = 150;
  return song;
}

TEST(ChartExport, WritesTheChartAsTheSaveWouldWithoutChangingIt) {
  TempFolder folder;
  Chart chart;
  chart.chart_lines = {"#001:1000"};
  chart.measure.measure_no = 2;
  chart.measure.steps[2] = kUp;  // the measure in progress, #002, an eighth note
  const Chart before = chart;
  ChartDocument document(chart);
  document.Export(folder.PathOf("a.sm"), SimfileFormat::kSm, Song());
  EXPECT_EQ(document.chart().chart_lines, before.chart_lines);
  EXPECT_EQ(document.chart().measure.steps, before.measure.steps);
  EXPECT_EQ(document.chart().measure.measure_no, 2);
  EXPECT_EQ(TempFolder::Read(folder.PathOf("a.sm")),
            SimfileText(SimfileFormat::kSm, Song(),
                        SongMeasuresFromChartLines({"#001:1000", "#002:04000000"})));
}

TEST(ChartExport, MergesIntoAFileThatIsThereAndGivesTheSameBytesTwice) {
  TempFolder folder;
  const std::string path = folder.PathOf("a.dwi");
  const std::string old = "// mine\n#TITLE:T;\n#BPM:150;\n#SINGLE:MANIAC:9:88888888;\n";
  TempFolder::Write(path, old);
  ExportChartLines({"#001:1000"}, path, SimfileFormat::kDwi, Song());
  const std::string once = TempFolder::Read(path);
  // After the last chart, in the file's LF.
  EXPECT_EQ(once, old + "#SINGLE:ANOTHER:1:\n40000000\n;\n");
  ExportChartLines({"#001:1000"}, path, SimfileFormat::kDwi, Song());
  EXPECT_EQ(TempFolder::Read(path), once);
}

TEST(ChartExport, NeverWritesAFileTheReaderRefuses) {
  TempFolder folder;
  const std::string path = folder.PathOf("a.ssc");
  const std::string old = "#VERSION:0.83;\r\n#TITLE:T\r\n#NOTEDATA:;\r\n";
  TempFolder::Write(path, old);
  try {
    ExportChartLines({"#001:1000"}, path, SimfileFormat::kSsc, Song());
    FAIL() << "no error";
  } catch (const SimfileError& error) {
    EXPECT_EQ(std::string(error.what()),
              "ﾌｧｲﾙ " + path + " の 2 行目: ﾀｸﾞ #TITLE が ; で終わっていません");
  }
  EXPECT_THROW(ReadExportTarget(path, SimfileFormat::kSsc), SimfileError);
  EXPECT_EQ(TempFolder::Read(path), old);
  EXPECT_EQ(folder.Names(), std::set<std::string>{"a.ssc"});
}

TEST(ChartExport, RefusesSettingsItCannotWriteBeforeTouchingTheFile) {
  TempFolder folder;
  SongSettings song = Song();
  song.artist = "a;b";
  EXPECT_THROW(ExportChartLines({"#001:1000"}, folder.PathOf("a.sm"), SimfileFormat::kSm, song),
               SongSettingsError);
  EXPECT_THROW(
      ExportChartLines({"#9999999:1000"}, folder.PathOf("a.sm"), SimfileFormat::kSm, Song()),
      ChartTooLongError);
  EXPECT_TRUE(folder.Names().empty());
}

// What an export says when it fails, or "" when it writes.
std::string ExportMessage(const ChartLines& lines, const std::string& path) {
  try {
    ExportChartLines(lines, path, SimfileFormat::kSm, Song());
  } catch (const std::exception& error) {
    return error.what();
  }
  return "";
}

// Every refused target is named by its absolute path, with the reason, and left as it was; a
// relative target too.
TEST(ChartExport, NamesTheTargetAndTheReasonWhenItCannotBeWritten) {
  TempFolder folder;
  TempFolder::Write(folder.PathOf("read-only.sm"), "#TITLE:T;\r\n");
  chmod(folder.PathOf("read-only.sm").c_str(), 0444);
  std::filesystem::create_directory(folder.PathOf("folder.sm"));
  ASSERT_EQ(mkfifo(folder.PathOf("fifo.sm").c_str(), 0666), 0);
  std::filesystem::create_symlink(folder.PathOf("loop-b.sm"), folder.PathOf("loop-a.sm"));
  std::filesystem::create_symlink(folder.PathOf("loop-a.sm"), folder.PathOf("loop-b.sm"));
  const std::string cannot_open = " を開けません (";
  const std::string cannot_write = " に書き出せません (";
  const struct {
    std::string target;  // relative to the folder
    std::string says;
    std::string reason;
  } cases[] = {
      {"read-only.sm", cannot_write, "読み取り専用のﾌｧｲﾙです"},
      {"folder.sm", cannot_open, "ﾌｫﾙﾀﾞです"},
      {"fifo.sm", cannot_open, "通常のﾌｧｲﾙではありません"},
      {"loop-a.sm", cannot_open, "ｼﾝﾎﾞﾘｯｸﾘﾝｸが循環しています"},
      {"missing/a.sm", cannot_write, "ﾌｫﾙﾀﾞがありません"},
      {"line\nbreak.sm", cannot_write, "名前に制御文字があります"},
  };
  const std::filesystem::path here = std::filesystem::current_path();
  for (const bool relative : {false, true}) {
    if (relative) std::filesystem::current_path(folder.path());
    for (const auto& c : cases) {
      SCOPED_TRACE(c.target);
      EXPECT_EQ(ExportMessage({"#001:1000"}, relative ? c.target : folder.PathOf(c.target)),
                "ﾌｧｲﾙ " + folder.PathOf(c.target) + c.says + c.reason + ")");
    }
  }
  std::filesystem::current_path(here);
  EXPECT_EQ(ExportMessage({"#001:1000"}, "/dev/null"),
            "ﾌｧｲﾙ /dev/null を開けません (通常のﾌｧｲﾙではありません)");
  EXPECT_EQ(TempFolder::Read(folder.PathOf("read-only.sm")), "#TITLE:T;\r\n");
  EXPECT_EQ(folder.Names(), (std::set<std::string>{"read-only.sm", "folder.sm", "fifo.sm",
                                                   "loop-a.sm", "loop-b.sm"}));
  EXPECT_EQ(ReadExportTarget(folder.PathOf("none.sm"), SimfileFormat::kSm), std::nullopt);
}

// Lines enough for an export of some 100 kB.
ChartLines ManyLines() {
  ChartLines lines;
  for (int measure = 1; measure <= 4000; ++measure) {
    lines.push_back("#" + std::to_string(measure) + ":1000");
  }
  return lines;
}

TEST(ChartExport, AFileSizeLimitIsNamedWithTheTarget) {
  TempFolder folder;
  const std::string path = folder.PathOf("a.sm");
  testing::FileSizeLimit limit(1000);
  EXPECT_EQ(ExportMessage(ManyLines(), path),
            "ﾌｧｲﾙ " + path + " に書き出せません (ﾌｧｲﾙが大きすぎます)");
  EXPECT_TRUE(folder.Names().empty());
}

// A real full disk: a tiny file system in a mount namespace of a child's own, so that nothing
// outside the child sees it. Skipped where the system gives no such namespace (not as root).
TEST(ChartExport, AFullDiskIsNamedWithTheTarget) {
  TempFolder folder;
  const std::string path = folder.PathOf("a.sm");
  int pipe_ends[2];
  ASSERT_EQ(pipe(pipe_ends), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(pipe_ends[0]);
    if (unshare(CLONE_NEWNS) != 0) _exit(77);  // root's, as CI runs
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("tmpfs", folder.path().c_str(), "tmpfs", 0, "size=16k") != 0) {
      _exit(77);
    }
    const std::string message = ExportMessage(ManyLines(), path);
    const bool sent =
        write(pipe_ends[1], message.data(), message.size()) == static_cast<ssize_t>(message.size());
    _exit(sent ? 0 : 1);
  }
  close(pipe_ends[1]);
  std::string message;
  char buffer[512];
  for (ssize_t got; (got = read(pipe_ends[0], buffer, sizeof buffer)) > 0;) {
    message.append(buffer, static_cast<std::size_t>(got));
  }
  close(pipe_ends[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no mount namespace here";
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(message, "ﾌｧｲﾙ " + path + " に書き出せません (ﾃﾞｨｽｸがいっぱいです)");
  EXPECT_TRUE(folder.Names().empty());
}

// A number beyond the limit is named by its line: in the chart's file, absolute, when the chart
// is that file's; else in the chart as it stands.
TEST(ChartExport, AChartTooLongNamesTheFileAndTheLine) {
  TempFolder folder;
  TempFolder::Write(folder.PathOf("c.vlk"), "#001:1000\r\n#1000001:1000\r\n#002:1000\r\n");
  const std::string limit = "小節番号 1000001 は大きすぎます (書き出せるのは 1000000 小節まで)";
  const auto message = [&](const ChartDocument& document) {
    try {
      document.Export(folder.PathOf("a.sm"), SimfileFormat::kSm, Song());
    } catch (const ChartTooLongError& error) {
      return std::string(error.what());
    }
    return std::string("nothing thrown");
  };
  const std::filesystem::path here = std::filesystem::current_path();
  std::filesystem::current_path(folder.path());
  ChartDocument document;
  document.Open("c.vlk");  // relative, as typed on the command line
  EXPECT_EQ(message(document), "ﾌｧｲﾙ " + folder.PathOf("c.vlk") + " の 2 行目: " + limit);
  std::filesystem::current_path(here);

  // The measure in progress is the last line.
  TempFolder::Write(folder.PathOf("c.vlk"), "#001:1000\r\n#1000001:1000\r\n");
  document.Open(folder.PathOf("c.vlk"));
  EXPECT_EQ(message(document), "ﾌｧｲﾙ " + folder.PathOf("c.vlk") + " の 2 行目: " + limit);

  // Changed since, the chart is no longer the file's: its own line is named.
  document.Perform(ChartEdit(AppendLineEdit{}));
  EXPECT_EQ(message(document), "脚譜の 2 行目: " + limit);
  EXPECT_EQ(folder.Names(), std::set<std::string>{"c.vlk"});
}

TEST(ProposedSongSettings, TakeTheChartsNameAndTheLastValuesWithoutAFile) {
  SongSettings last;
  last.title = "old";
  last.artist = "Me";
  last.bpm = 90;
  last.difficulty = Difficulty::kHard;
  last.meter = 8;
  const SongSettings song = ProposedSongSettings(std::nullopt, "/charts/my song.vlk", last);
  EXPECT_EQ(song.title, "my song");
  EXPECT_EQ(song.artist, "Me");
  EXPECT_EQ(song.bpm, 90);
  EXPECT_EQ(song.difficulty, Difficulty::kHard);
  EXPECT_EQ(song.meter, 8);
  EXPECT_EQ(ProposedSongSettings(std::nullopt, "", last).title, "");
}

TEST(ProposedSongSettings, TakeWhatTheFileHoldsAndTheMeterOfItsChartOfTheDifficulty) {
  FileSongValues file;
  file.known.fill(true);
  file.song.title = "File";
  file.song.music = "f.ogg";
  file.song.bpm = 175;
  file.song.offset = -0.5;
  file.song.sample_start = 30.5;
  file.meters[Difficulty::kMedium] = 6;
  SongSettings last;
  last.artist = "Me";
  last.meter = 3;
  SongSettings song = ProposedSongSettings(file, "/c/x.vlk", last);
  EXPECT_EQ(song.title, "File");
  EXPECT_EQ(song.artist, "");  // the file has none
  EXPECT_EQ(song.music, "f.ogg");
  EXPECT_EQ(song.bpm, 175);
  EXPECT_EQ(song.offset, -0.5);
  EXPECT_EQ(song.sample_start, 30.5);
  EXPECT_EQ(song.meter, 6);
  file.known[static_cast<std::size_t>(SongField::kBpm)] = false;  // missing or unreadable
  file.known[static_cast<std::size_t>(SongField::kOffset)] = false;
  last.difficulty = Difficulty::kEasy;
  song = ProposedSongSettings(file, "/c/x.vlk", last);
  EXPECT_EQ(song.bpm, 120);  // last used
  EXPECT_EQ(song.offset, 0);
  EXPECT_EQ(song.meter, 3);
}

}  // namespace
}  // namespace quillforge
