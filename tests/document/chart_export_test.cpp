// The export operation on disk: new files, merges, refused and read-only targets, the chart as
// the save would write it, and what the form is filled with.
#include "document/chart_export.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "document/chart_document.h"
#include "formats/simfile_writer.h"
#include "formats/song_changes.h"
#include "model/save_services.h"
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
  chart.measure.steps[0] = kLeft;
  chart.CommitMeasure();         // #001:1000
  chart.measure.steps[2] = kUp;  // the measure in progress, #002, an eighth note
  const Chart before = chart;
  ChartDocument document(chart);
  document.Export(folder.PathOf("a.sm"), SimfileFormat::kSm, Song());
  EXPECT_EQ(chart.chart_lines, before.chart_lines);
  EXPECT_EQ(chart.measure.steps, before.measure.steps);
  EXPECT_EQ(chart.measure.measure_no, 2);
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

TEST(ChartExport, LeavesAReadOnlyTargetAsItWas) {
  TempFolder folder;
  const std::string path = folder.PathOf("a.sm");
  TempFolder::Write(path, "#TITLE:T;\r\n");
  chmod(path.c_str(), 0444);
  EXPECT_THROW(ExportChartLines({"#001:1000"}, path, SimfileFormat::kSm, Song()), FileCreateError);
  EXPECT_EQ(TempFolder::Read(path), "#TITLE:T;\r\n");
  EXPECT_EQ(folder.Names(), std::set<std::string>{"a.sm"});
}

TEST(ChartExport, RefusesTargetsThatAreNoRegularFile) {
  TempFolder folder;
  std::filesystem::create_directory(folder.PathOf("d.sm"));
  try {
    ReadExportTarget(folder.PathOf("d.sm"), SimfileFormat::kSm);
    FAIL() << "no error";
  } catch (const SimfileError& error) {
    EXPECT_EQ(std::string(error.what()), "ﾌｧｲﾙ " + folder.PathOf("d.sm") + " を開けません");
  }
  EXPECT_EQ(ReadExportTarget(folder.PathOf("none.sm"), SimfileFormat::kSm), std::nullopt);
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
  file.title = "File";
  file.music = "f.ogg";
  file.bpm = 175;
  file.offset = -0.5;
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
  EXPECT_EQ(song.meter, 6);
  file.bpm.reset();
  file.offset.reset();
  last.difficulty = Difficulty::kEasy;
  song = ProposedSongSettings(file, "/c/x.vlk", last);
  EXPECT_EQ(song.bpm, 120);  // last used
  EXPECT_EQ(song.offset, 0);
  EXPECT_EQ(song.meter, 3);
}

}  // namespace
}  // namespace quillforge
