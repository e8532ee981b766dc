// The import as the document takes it: the chart as an open leaves it, the chart file proposed
// beside the simfile, the simfile as the export target, the journal; and the real multi-chart
// files, each chart opening with the report's counts matching a count made here.
#include "document/chart_import.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "document/chart_document.h"
#include "formats/tag_reader.h"
#include "tests/support/journal_state_text.h"
#include "tests/support/temp_folder.h"

namespace quillforge {
namespace {

using ::testing::HasSubstr;
using testing::TempFolder;

// A hand-written file of the kind authors keep: a double chart, authors, holds and rolls, mines,
// a 12-row measure, a 48-row one, comments and CR LF.
const std::string kSmFile =
    "// Song by hand\r\n#TITLE:Real;\r\n#BPMS:0=150;\r\n\r\n"
    "#NOTES:\r\n     dance-double:\r\n     :\r\n     Hard:\r\n     9:\r\n     :\r\n"
    "00000000\r\n;\r\n"
    "#NOTES:\r\n     dance-single:\r\n     Alice:\r\n     Easy:\r\n     3:\r\n     :\r\n"
    "1000\r\n0100\r\n0010\r\n0001\r\n,  // measure 2\r\n1001\r\n0000\r\n0110\r\n0000\r\n;\r\n"
    "#NOTES:\r\n     dance-single:\r\n     Bob:\r\n     Hard:\r\n     9:\r\n     0.5,0.5:\r\n"
    "2000\r\n0M00\r\n3004\r\n0003\r\n,\r\n"
    "1000\r\n0100\r\n0010\r\n0001\r\n1000\r\n0100\r\n0010\r\n0001\r\n1000\r\n0100\r\n0010\r\n"
    "0001\r\n,\r\n" +
    std::string(47 * 6, ' ') + "0000\r\n0000\r\n;\r\n";

TEST(ChartImportTest, EachChartOfAMultiChartFileOpensWithItsCounts) {
  std::string sm = kSmFile;
  // The last measure: 48 rows, a tap on row 1 (off the grid) and a mine on row 12.
  std::string rows;
  for (int row = 0; row < 48; ++row) {
    rows += row == 1 ? "1000\r\n" : row == 12 ? "00M0\r\n" : "0000\r\n";
  }
  sm.replace(sm.find(std::string(47 * 6, ' ')), 47 * 6 + 12, rows);
  TempFolder folder;
  TempFolder::Write(folder.PathOf("real.sm"), sm);
  const SimfileForImport source = ReadSimfileForImport(folder.PathOf("real.sm"));
  ASSERT_EQ(source.listing.choices.size(), 2u);
  EXPECT_EQ(source.listing.choices[0].description, "Alice");
  EXPECT_EQ(source.listing.choices[1].description, "Bob");

  const ImportedChart easy = ImportChart(source.text, source.listing, 0, source.path);
  EXPECT_EQ(easy.lines, (ChartLines{"#001:1248", "#002:9060"}));
  EXPECT_TRUE(easy.losses.None());

  const ImportedChart hard = ImportChart(source.text, source.listing, 1, source.path);
  // Counted here: heads "2" and "4" (each with its end), one "M" in each of measures 1 and 3,
  // the 12ths at rows 1, 2, 4, 5, 7, 8, 10, 11 and the 48th at row 1.
  EXPECT_EQ(hard.losses.holds, 2);
  EXPECT_EQ(hard.losses.unended_holds, 0);
  EXPECT_EQ(hard.losses.dropped, 2);
  EXPECT_EQ(hard.losses.moved, 9);
  EXPECT_EQ(hard.losses.first_lines, (std::vector<std::int32_t>{1, 2, 3}));
  EXPECT_EQ(hard.lines, (ChartLines{"#001:1080", "#002:1204810248012408", "#003:1000"}));
}

TEST(ChartImportTest, TheDocumentTakesTheChartAsAnOpenAndRemembersTheSimfile) {
  TempFolder folder;
  TempFolder::Write(folder.PathOf("Song.SSC"),
                    "#VERSION:0.83;\n#TITLE:S;\n#NOTEDATA:;\n#STEPSTYPE:dance-double;\n#NOTES:\n"
                    "00000000\n;\n#NOTEDATA:;\n#STEPSTYPE:dance-single;\n#DIFFICULTY:Heavy;\n"
                    "#METER:9;\n#NOTES:\n1000\n,\n0000\n0000\n0000\n0110\n;\n");
  Chart chart;
  ChartDocument document(chart);
  document.AttachJournal(ChartJournal::Create(folder.PathOf("state"), document.CurrentState()));
  const SimfileForImport source = ReadSimfileForImport(folder.PathOf("Song.SSC"));
  document.TakeImport(source, 0, ImportChart(source.text, source.listing, 0, source.path).lines);

  EXPECT_EQ(chart.chart_lines, (ChartLines{"#001:1000"}));
  EXPECT_EQ(chart.measure.measure_no, 2);
  EXPECT_EQ(chart.measure.step(13), kDown | kUp);
  EXPECT_EQ(document.file_path(), folder.PathOf("Song.vlk"));
  ASSERT_TRUE(document.export_target().has_value());
  EXPECT_EQ(document.export_target()->path, folder.PathOf("Song.SSC"));
  EXPECT_EQ(document.export_target()->format, SimfileFormat::kSsc);
  EXPECT_EQ(document.export_target()->chart, 1u);
  EXPECT_EQ(document.export_target()->difficulty_name, "Heavy");
  EXPECT_EQ(document.export_target()->difficulty, Difficulty::kHard);
  // The journal holds the chart as an open leaves it, nothing unsaved.
  const std::string journal = document.journal()->path();
  EXPECT_EQ(testing::StateText(ReadJournal(TempFolder::Read(journal), journal).state),
            testing::StateText(document.CurrentState()));

  // One undo brings back the chart and the file before the import, and with them no simfile.
  document.Perform(UndoCommand{});
  EXPECT_TRUE(chart.chart_lines.empty());
  EXPECT_EQ(document.file_path(), "");
  EXPECT_FALSE(document.export_target().has_value());
  document.Perform(RedoCommand{});
  EXPECT_EQ(chart.chart_lines, (ChartLines{"#001:1000"}));
  EXPECT_TRUE(document.export_target().has_value());

  // An open of a chart file forgets the simfile.
  TempFolder::Write(folder.PathOf("c.vlk"), "#001:4000\r\n");
  document.Open(folder.PathOf("c.vlk"));
  EXPECT_FALSE(document.export_target().has_value());
}

TEST(ChartImportTest, FailuresNameTheFileByItsFullPath) {
  TempFolder folder;
  TempFolder::Write(folder.PathOf("d.dwi"), "#SINGLE:BASIC:1:(4000;\n");
  const SimfileForImport source = ReadSimfileForImport(folder.PathOf("d.dwi"));
  try {
    ImportChart(source.text, source.listing, 0, source.path);
    ADD_FAILURE();
  } catch (const SimfileError& e) {
    EXPECT_THAT(e.what(), HasSubstr("ﾌｧｲﾙ " + folder.PathOf("d.dwi") +
                                    " の 1 行目: 「(」が閉じられていません"));
  }
  EXPECT_THROW(ReadSimfileForImport(folder.PathOf("none.sm")), SimfileError);
}

TEST(ChartImportTest, TheReportSaysWhatAndWhere) {
  ImportLosses losses;
  EXPECT_EQ(LossReport(losses), "");
  losses.holds = 3;
  losses.unended_holds = 1;
  losses.dropped = 2;
  losses.lone_ends = 1;
  losses.moved = 4;
  losses.first_lines = {2, 1000};
  EXPECT_EQ(LossReport(losses),
            "ﾎｰﾙﾄﾞとﾛｰﾙ 3 個を始まりの矢印だけにしました (終わりのないもの 1 個を含む)\n"
            "ﾏｲﾝなど矢印でない音符 2 個を除きました (始まりのないﾎｰﾙﾄﾞの終わり 1 個を含む)\n"
            "16分の行にない音符 4 個を一番近い16分の行に移しました\n"
            "最初の脚譜行: #002 #1000\n");
}

}  // namespace
}  // namespace quillforge
