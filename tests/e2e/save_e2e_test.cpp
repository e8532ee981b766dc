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

  editor_->Click(CentreX(layout::kSaveButton), CentreY(layout::kSaveButton));
  ASSERT_FALSE(editor_->WaitForDialog().empty());
  display_->Xdotool({"key", "--delay", "20", "ctrl+a"});
  display_->Xdotool({"type", "--delay", "10", path});
  display_->Xdotool({"key", "Return"});

  // The file dialog closes and the error box, captioned with the application title, opens.
  ASSERT_FALSE(editor_->WaitForDialog("VELK-Quillforge").empty()) << "no error box";
  // A message box copies its text with Ctrl+C.
  display_->Xdotool({"key", "ctrl+c"});
  const std::string copied =
      RunCommand({"xclip", "-selection", "clipboard", "-o"}, display_->name(), true);
  EXPECT_NE(copied.find("ﾌｧｲﾙ " + path + " を作成できません."), std::string::npos) << copied;

  editor_->Keys({"Return"});
  WaitForNoDialog();
  EXPECT_EQ(Read(path), "#001:8000\r\n");
  EXPECT_TRUE(editor_->process().Running());
}

}  // namespace
}  // namespace quillforge::e2e
