// Importing on the real X server: Ctrl+O on a two-chart .sm, the chart list, a choice, the
// report, the screen, the chart file proposed beside it, then Ctrl+E back into the same file.
#include <filesystem>
#include <fstream>

#include "formats/simfile_import.h"
#include "tests/e2e/e2e_fixture.h"

namespace quillforge::e2e {
namespace {

class ImportE2eTest : public EditorTest {
 protected:
  // Ctrl+E, then Return in the file dialog and in the export form: what they propose.
  void ExportAsProposed() {
    display_->Xdotool({"keydown", "ctrl", "key", "e", "keyup", "ctrl"});
    ASSERT_FALSE(editor_->WaitForDialog("脚譜の書き出し").empty());
    display_->Xdotool({"key", "Return"});
    editor_->WaitUntilGone("脚譜の書き出し");
    ASSERT_FALSE(editor_->WaitForDialog("書き出しの設定").empty());
    display_->Xdotool({"key", "Return"});
    editor_->WaitUntilGone("書き出しの設定");
  }
};

const std::string kEasyChart =
    "#NOTES:\r\n     dance-single:\r\n     Alice:\r\n     Easy:\r\n     2:\r\n     :\r\n"
    "1000\r\n0000\r\n0000\r\n0000\r\n;";
const std::string kTwoCharts =
    "#TITLE:Two;\r\n#OFFSET:0.000000;\r\n#BPMS:0.000000=150.000000;\r\n\r\n" +
    kEasyChart +
    "\r\n\r\n#NOTES:\r\n     dance-single:\r\n     Bob:\r\n     Hard:\r\n     8:\r\n     :\r\n"
    "2000\r\n0M00\r\n3000\r\n0000\r\n,\r\n0000\r\n0100\r\n0000\r\n0000\r\n;\r\n";

TEST_F(ImportE2eTest, CtrlOOnATwoChartFileListsReportsShowsAndExportsBack) {
  std::ofstream(PathOf("two.sm"), std::ios::binary) << kTwoCharts;
  const QImage start = editor_->Grab();

  display_->Xdotool({"keydown", "ctrl", "key", "o", "keyup", "ctrl"});
  ASSERT_FALSE(editor_->WaitForDialog("脚譜ファイルを開く").empty()) << "no open dialog";
  display_->Xdotool({"type", "--delay", "10", PathOf("two.sm")});
  display_->Xdotool({"key", "Return"});
  editor_->WaitUntilGone("脚譜ファイルを開く");

  // The list: Easy first, Hard second; Down and Return choose Hard.
  ASSERT_FALSE(editor_->WaitForDialog("譜面の選択").empty()) << "no chart list";
  display_->Xdotool({"key", "--delay", "50", "Down", "Return"});
  editor_->WaitUntilGone("譜面の選択");
  // Nothing on the screen, so no question first: the report of the hold and the mine, OK.
  ASSERT_FALSE(editor_->WaitForDialog("確認").empty()) << "no report";
  display_->Xdotool({"key", "Return"});
  WaitForNoDialog();
  QImage shown;
  for (int tries = 0; tries < 150 && (shown = editor_->Grab()) == start; ++tries) usleep(20'000);
  EXPECT_NE(shown, start);

  // The save dialog proposes two.vlk beside the simfile: the chart as it came in.
  editor_->Click(CentreX(layout::kSaveButton), CentreY(layout::kSaveButton));
  ASSERT_FALSE(editor_->WaitForDialog("脚譜ファイルの保存").empty());
  display_->Xdotool({"key", "Return"});
  WaitForNoDialog();
  for (int tries = 0; tries < 300 && !std::filesystem::exists(PathOf("two.vlk")); ++tries) {
    usleep(10'000);
  }
  EXPECT_EQ(Read(PathOf("two.vlk")), "#001:1000\r\n#002:0200\r\n");

  // Ctrl+E proposes the simfile and writes the chart back into its Hard chart; Easy stays.
  ASSERT_NO_FATAL_FAILURE(ExportAsProposed());
  // The Hard chart in the file holds a hold and a mine: the export asks before it replaces it.
  ASSERT_FALSE(editor_->WaitForDialog("警告").empty()) << "no question before the replace";
  display_->Xdotool({"key", "Return"});
  WaitForNoDialog();
  std::string written;
  for (int tries = 0; tries < 300 && (written = Read(PathOf("two.sm"))) == kTwoCharts; ++tries) {
    usleep(10'000);
  }
  EXPECT_NE(written.find(kEasyChart), std::string::npos) << written;
  const SimfileListing listing = ListSingleCharts(written, SimfileFormat::kSm, "two.sm");
  ASSERT_EQ(listing.choices.size(), 2u) << written;
  EXPECT_EQ(listing.choices[1].difficulty, "Hard");
  const ImportedChart back = ImportChart(written, listing, 1, "two.sm");
  EXPECT_EQ(back.lines, (ChartLines{"#001:1000", "#002:0200"}));
  EXPECT_TRUE(back.losses.None());

  // Again, with nothing changed: the file is written again, and not a byte of it changes.
  const auto before = std::filesystem::last_write_time(PathOf("two.sm"));
  ASSERT_NO_FATAL_FAILURE(ExportAsProposed());
  for (int tries = 0;
       tries < 300 && std::filesystem::last_write_time(PathOf("two.sm")) == before; ++tries) {
    usleep(10'000);
  }
  EXPECT_NE(std::filesystem::last_write_time(PathOf("two.sm")), before) << "not written again";
  EXPECT_EQ(Read(PathOf("two.sm")), written);
}

}  // namespace
}  // namespace quillforge::e2e
