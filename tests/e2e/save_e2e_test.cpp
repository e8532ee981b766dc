// Saving through the real dialog onto a file that must not be replaced, and the error box.
#include <sys/stat.h>

#include <fstream>

#include "tests/e2e/e2e_fixture.h"

namespace quillforge::e2e {
namespace {

using SaveTest = EditorTest;

TEST_F(SaveTest, AReadOnlyTargetShowsTheErrorBoxAndKeepsTheOldFile) {
  const std::string path = PathOf("read-only.txt");
  std::ofstream(path, std::ios::binary) << "#001:8000\r\n";
  chmod(path.c_str(), 0444);

  TypeIntoSaveDialog(path);

  // The file dialog closes and the error box, captioned with the application title, opens.
  editor_->WaitUntilGone("脚譜ファイルの保存");
  const std::string box = editor_->WaitForDialog("VELK-Quillforge");
  ASSERT_FALSE(box.empty()) << "no error box";
  int width = 0, height = 0;
  editor_->Size(box, width, height);
  // Its message can be selected with the mouse, which puts it into the X primary selection.
  display_->Xdotool({"mousemove", "--window", box, "62", "17", "mousedown", "1", "mousemove",
                     "--window", box, std::to_string(width - 6), "19", "mouseup", "1"});
  const std::string selected = RunCommand({"xclip", "-o"}, display_->name(), true);
  EXPECT_EQ(selected, "ﾌｧｲﾙ " + path + " を作成できません.");

  editor_->Keys({"Return"});
  WaitForNoDialog();
  EXPECT_EQ(Read(path), "#001:8000\r\n");
  EXPECT_TRUE(editor_->process().Running());
}

}  // namespace
}  // namespace quillforge::e2e
