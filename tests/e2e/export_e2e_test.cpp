// Exporting on the real X server: Ctrl+E, the export dialog, the form, and the file on disk.
#include "formats/simfile_writer.h"
#include "tests/e2e/e2e_fixture.h"

namespace quillforge::e2e {
namespace {

using ExportTest = EditorTest;

TEST_F(ExportTest, CtrlEWritesTheChartInProgressWithTheTypedSettings) {
  editor_->Keys({"KP_Up", "Return", "KP_Left"});  // #001:4000, then left on row 1 of #002
  // E alone does nothing; the release of E with Ctrl held opens the dialog.
  editor_->Keys({"e"});
  display_->Xdotool({"keydown", "ctrl", "key", "e", "keyup", "ctrl"});
  ASSERT_FALSE(editor_->WaitForDialog("脚譜の書き出し").empty());
  // A name without an extension gets the chosen filter's, StepMania's at first.
  display_->Xdotool({"key", "--delay", "20", "ctrl+a"});
  display_->Xdotool({"type", "--delay", "10", PathOf("song")});
  display_->Xdotool({"key", "Return"});
  editor_->WaitUntilGone("脚譜の書き出し");

  // The form: the title first, then artist, music file and BPM, one Tab apart; Return is OK.
  ASSERT_FALSE(editor_->WaitForDialog("書き出しの設定").empty());
  display_->Xdotool({"key", "--delay", "20", "ctrl+a"});
  display_->Xdotool({"type", "--delay", "10", "E2E Song"});
  display_->Xdotool({"key", "--delay", "20", "Tab"});
  display_->Xdotool({"type", "--delay", "10", "Me"});
  display_->Xdotool({"key", "--delay", "20", "Tab", "Tab", "ctrl+a"});
  display_->Xdotool({"type", "--delay", "10", "150"});
  display_->Xdotool({"key", "Return"});
  WaitForNoDialog();
  for (int tries = 0; tries < 300 && !std::filesystem::exists(PathOf("song.sm")); ++tries) {
    usleep(10'000);
  }

  const SongSettings song{.title = "E2E Song", .artist = "Me", .music = "", .bpm = 150};
  EXPECT_EQ(Read(PathOf("song.sm")),
            SimfileText(SimfileFormat::kSm, song,
                        SongMeasuresFromChartLines({"#001:4000", "#002:1000"})));

  // The chart stayed as it was: the measure in progress is still #002 with its arrow.
  SaveAs("chart.txt");
  EXPECT_EQ(Read(PathOf("chart.txt")), "#001:4000\r\n#002:1000\r\n");
}

}  // namespace
}  // namespace quillforge::e2e
