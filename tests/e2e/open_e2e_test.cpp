// Opening charts on the real X server: a file on the command line, Ctrl+O through the dialog,
// and a refused file whose error box leaves the chart on the screen as it was.
#include <fstream>

#include "tests/e2e/e2e_fixture.h"

namespace quillforge::e2e {
namespace {

class OpenE2eTest : public EditorTest {
 protected:
  void WriteFile(const std::string& name, const std::string& bytes) {
    std::ofstream(PathOf(name), std::ios::binary) << bytes;
  }
  // Grabs the window until it equals `expected`, or returns what it last showed.
  QImage WaitForScreen(const QImage& expected) {
    QImage shown;
    for (int tries = 0; tries < 150; ++tries) {
      shown = editor_->Grab();
      if (shown == expected) break;
      usleep(20'000);
    }
    return shown;
  }
  QImage WaitForChange(const QImage& from) {
    QImage shown;
    for (int tries = 0; tries < 150; ++tries) {
      shown = editor_->Grab();
      if (shown != from) break;
      usleep(20'000);
    }
    return shown;
  }
  void PressCtrlO() { display_->Xdotool({"keydown", "ctrl", "key", "o", "keyup", "ctrl"}); }
  void ChooseInOpenDialog(const std::string& path) {
    ASSERT_FALSE(editor_->WaitForDialog("脚譜ファイルを開く").empty()) << "no open dialog";
    display_->Xdotool({"type", "--delay", "10", path});
    display_->Xdotool({"key", "Return"});
    editor_->WaitUntilGone("脚譜ファイルを開く");
  }
};

TEST_F(OpenE2eTest, AFileOnTheCommandLineShowsItsMeasureInProgressAndLabel) {
  // Typed: measure 1 committed empty, then up on row 1 of measure 2, the cursor back on row 1.
  const QImage start = editor_->Grab();
  editor_->Keys({"Return", "KP_Up", "Up"});
  const QImage typed = WaitForChange(start);
  ASSERT_NE(typed, start);

  WriteFile("song.vlk", "#001:0000\r\n#002:4000\r\n");
  editor_.reset();
  // A state folder of its own: the typed work left behind would be offered back otherwise.
  const std::filesystem::path second_state = state_home_ / "second";
  std::filesystem::create_directory(second_state);
  editor_ = std::make_unique<EditorWindow>(
      *display_, folder_.string(),
      EditorStart{
          second_state.string(), config_home_.string(), StartAnswer::kNoQuestion, 1, {"song.vlk"}});
  EXPECT_EQ(WaitForScreen(typed), typed);
}

TEST_F(OpenE2eTest, CtrlOOpensThroughTheDialogAndARefusedFileKeepsTheChart) {
  WriteFile("bad.vlk", "#001:4000\r\n#002:4 00\r\n");
  WriteFile("good.vlk", "#001:1000\r\n#002:00000008\r\n");
  const QImage start = editor_->Grab();
  editor_->Keys({"KP_Left"});
  const QImage with_work = WaitForChange(start);

  PressCtrlO();
  ChooseInOpenDialog(PathOf("bad.vlk"));
  // The chart holds work: the question first (OK is the default), then the error box.
  ASSERT_FALSE(editor_->WaitForDialog("確認").empty()) << "no question";
  editor_->Keys({"Return"});
  ASSERT_FALSE(editor_->WaitForDialog("VELK-Quillforge").empty()) << "no error box";
  editor_->Keys({"Return"});
  WaitForNoDialog();
  EXPECT_EQ(editor_->Grab(), with_work);

  PressCtrlO();
  ChooseInOpenDialog(PathOf("good.vlk"));
  ASSERT_FALSE(editor_->WaitForDialog("確認").empty()) << "no question";
  editor_->Keys({"Return"});
  WaitForNoDialog();
  EXPECT_NE(WaitForChange(with_work), with_work);

  // Saved again as it was opened, under the name the save dialog proposes: the same bytes.
  editor_->Click(CentreX(layout::kSaveButton), CentreY(layout::kSaveButton));
  ASSERT_FALSE(editor_->WaitForDialog("脚譜ファイルの保存").empty());
  display_->Xdotool({"key", "Return"});
  WaitForNoDialog();
  EXPECT_EQ(Read(PathOf("good.vlk")), "#001:1000\r\n#002:00000008\r\n");
}

// Started with a.vlk, a step placed, b.vlk opened over it and the open undone: the save proposes
// a.vlk again, so it gets a's chart and b.vlk keeps its bytes.
TEST_F(OpenE2eTest, AfterUndoingAnOpenTheSaveGoesToTheFileBroughtBack) {
  WriteFile("a.vlk", "#001:1000\r\n");
  WriteFile("b.vlk", "#001:8000\r\n#002:0000\r\n");
  editor_.reset();
  const std::filesystem::path state = state_home_ / "with-a";
  std::filesystem::create_directory(state);
  editor_ = std::make_unique<EditorWindow>(
      *display_, folder_.string(),
      EditorStart{state.string(), config_home_.string(), StartAnswer::kNoQuestion, 1, {"a.vlk"}});
  const QImage opened = editor_->Grab();
  editor_->Keys({"KP_Up"});
  const QImage with_step = WaitForChange(opened);
  ASSERT_NE(with_step, opened);

  PressCtrlO();
  ChooseInOpenDialog(PathOf("b.vlk"));
  ASSERT_FALSE(editor_->WaitForDialog("確認").empty()) << "no question";
  editor_->Keys({"Return"});
  WaitForNoDialog();
  ASSERT_NE(WaitForChange(with_step), with_step);
  display_->Xdotool({"keydown", "ctrl", "key", "z", "keyup", "ctrl"});
  ASSERT_EQ(WaitForScreen(with_step), with_step);

  editor_->Click(CentreX(layout::kSaveButton), CentreY(layout::kSaveButton));
  ASSERT_FALSE(editor_->WaitForDialog("脚譜ファイルの保存").empty());
  display_->Xdotool({"key", "Return"});
  WaitForNoDialog();
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (Read(PathOf("a.vlk")) == "#001:1000\r\n" && std::chrono::steady_clock::now() < deadline) {
    usleep(10'000);
  }
  EXPECT_EQ(Read(PathOf("a.vlk")), "#001:5000\r\n");
  EXPECT_EQ(Read(PathOf("b.vlk")), "#001:8000\r\n#002:0000\r\n");
}

}  // namespace
}  // namespace quillforge::e2e
