// Typing charts on a real keyboard: the keypad by position, held keys, the main keyboard.
#include "tests/e2e/e2e_fixture.h"

namespace quillforge::e2e {
namespace {

using KeyboardTest = EditorTest;

TEST_F(KeyboardTest, AChartTypedOnTheKeypadWithNumLockOnAndOffIsSaved) {
  // NumLock on: keypad 4 (left) on row 1, keypad 8 (up) on row 3, Enter.
  editor_->Keys({"KP_Left", "KP_Up", "Return"});
  // NumLock off: the same physical keys still act by their position.
  display_->SetNumLock(false);
  editor_->Keys({"KP_Home"});  // keypad 7: left and up on row 1, cursor to row 3
  display_->Xdotool({"keydown", "ctrl", "key", "KP_Next", "keyup", "ctrl"});  // keypad 3, row 3
  editor_->Keys({"KP_Add",     // left and right on row 4, cursor to row 5
                 "KP_Insert",  // keypad 0: cursor to row 7
                 "KP_Divide",  // down and up on row 7
                 "KP_Enter"});
  SaveAs("chart.txt");
  const std::string saved = "#001:14000000\r\n#002:50a9006000000000\r\n#003:0000\r\n";
  EXPECT_EQ(Read(PathOf("chart.txt")), saved);

  // The Return that confirmed the dialog committed nothing: measure 3 is still in progress.
  SaveAs("again.txt");
  EXPECT_EQ(Read(PathOf("again.txt")), saved + "#003:0000\r\n");
}

TEST_F(KeyboardTest, AKeyHeldForASecondPlacesOneArrow) {
  display_->Xdotool({"keydown", "KP_Left", "sleep", "1.2", "keyup", "KP_Left"});
  editor_->Keys({"KP_Up"});
  SaveAs("held.txt");
  EXPECT_EQ(Read(PathOf("held.txt")), "#001:14000000\r\n");
}

// Left and Right nudge the song's offset: the chart stays as it is.
TEST_F(KeyboardTest, TheMainKeyboardsDigitsPlusAndSlashDoNothing) {
  editor_->Keys({"4", "8", "2", "6", "7", "9", "1", "3", "plus", "slash", "Left", "Right"});
  SaveAs("nothing.txt");
  EXPECT_EQ(Read(PathOf("nothing.txt")), "#001:0000\r\n");
}

}  // namespace
}  // namespace quillforge::e2e
