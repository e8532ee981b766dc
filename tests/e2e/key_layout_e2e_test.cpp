// The laptop layout on a real keyboard: a measure typed on the letters with Shift saves the same
// file as on the keypad, Ctrl+O still opens, and a French layout changes nothing, since keys act
// by their place; the key form takes a key by its press and refuses one that is bound.
#include <filesystem>

#include "tests/e2e/e2e_fixture.h"

namespace quillforge::e2e {
namespace {

// X11's keycodes of the places (KeyU, KeyI, ...), the same whatever the layout prints on them.
// xdotool takes a number of two digits as a keycode.
const std::string kKeyU = "30";
const std::string kKeyI = "31";
const std::string kKeyO = "32";
const std::string kKeyJ = "44";
const std::string kKeyK = "45";
const std::string kKeyL = "46";
const std::string kKeyM = "58";
const std::string kEnterKey = "36";

// Left on row 1, down on row 3, right on row 4, left+down on row 7, down+right on row 9, row 10
// emptied, left on row 12, committed; the save appends the empty measure 2.
const std::string kTypedChart = "#001:10280030a0010000\r\n#002:0000\r\n";

class KeyLayoutTest : public EditorTest {
 protected:
  void BeforeTheEditorStarts() override { WriteKeysFile("[General]\nlayout=laptop\n"); }

  void WriteKeysFile(const std::string& text) {
    std::filesystem::create_directories(config_home_ / "quillforge");
    std::ofstream(config_home_ / "quillforge" / "keys.ini", std::ios::binary) << text;
  }

  // A key released with Shift still held.
  void Shifted(const std::string& key) {
    display_->Xdotool({"keydown", "shift", "key", key, "keyup", "shift"});
  }

  void TypeOnTheLetters() {
    editor_->Keys({kKeyU});  // left on row 1, cursor to row 3
    Shifted(kKeyK);          // down on row 3, cursor to row 4
    editor_->Keys({kKeyO,    // right on row 4, cursor to row 5
                   kKeyM,    // cursor to row 7
                   kKeyJ});  // left+down on row 7, cursor to row 9
    Shifted(kKeyL);          // down+right on row 9, cursor to row 10
    editor_->Keys({kKeyI,    // row 10 emptied
                   kKeyM});  // cursor to row 11
    Shifted(kKeyM);          // cursor to row 12
    editor_->Keys({kKeyU, kEnterKey});
  }

  void TypeOnTheKeypad() {
    editor_->Keys({"KP_Left"});
    display_->Xdotool({"keydown", "ctrl", "key", "KP_Down", "keyup", "ctrl"});
    editor_->Keys({"KP_Right", "KP_Insert", "KP_End"});
    display_->Xdotool({"keydown", "ctrl", "key", "KP_Next", "keyup", "ctrl"});
    editor_->Keys({"KP_Begin", "KP_Insert"});
    display_->Xdotool({"keydown", "ctrl", "key", "KP_Insert", "keyup", "ctrl"});
    editor_->Keys({"KP_Left", "Return"});
  }

  void CtrlOOpensTheDialog() {
    display_->Xdotool({"keydown", "ctrl", "key", kKeyO, "keyup", "ctrl"});
    ASSERT_FALSE(editor_->WaitForDialog("脚譜ファイルを開く").empty());
    display_->Xdotool({"key", "Escape"});
    WaitForNoDialog();
  }
};

TEST_F(KeyLayoutTest, TheLaptopsLettersTypeTheMeasureTheKeypadTypes) {
  TypeOnTheLetters();
  SaveAs("letters.txt");
  ASSERT_NO_FATAL_FAILURE(CtrlOOpensTheDialog());

  // The keypad layout's editor, the same measure on the keypad.
  editor_.reset();
  WriteKeysFile("[General]\nlayout=keypad\n");
  editor_ = StartEditor();
  TypeOnTheKeypad();
  SaveAs("keypad.txt");
  EXPECT_EQ(Read(PathOf("letters.txt")), Read(PathOf("keypad.txt")));
  EXPECT_EQ(Read(PathOf("keypad.txt")), kTypedChart);
}

TEST_F(KeyLayoutTest, AFrenchLayoutTypesTheSamePlaces) {
  // The suite's other tests find the US layout again, whatever happens here.
  struct UsLayoutAfterwards {
    const XDisplay& display;
    ~UsLayoutAfterwards() { display.SetKeyboardLayout("us"); }
  } restore{*display_};
  display_->SetKeyboardLayout("fr");
  TypeOnTheLetters();
  SaveAs("azerty.txt");
  EXPECT_EQ(Read(PathOf("azerty.txt")), kTypedChart);
  ASSERT_NO_FATAL_FAILURE(CtrlOOpensTheDialog());
}

// Ctrl+K, then Alt+A ("ｷｰを追加") and a key for the first action, step-left. Alt+A clicks the
// button as Qt's mnemonics do, 100 ms after the press: the key comes after that.
TEST_F(KeyLayoutTest, TheKeyFormTakesAPressedKeyAndRefusesABoundOne) {
  display_->Xdotool({"keydown", "ctrl", "key", kKeyK, "keyup", "ctrl"});
  const std::string form = editor_->WaitForDialog("キー設定");
  ASSERT_FALSE(form.empty());
  display_->Xdotool({"windowfocus", "--sync", form});
  // KeyO is the laptop layout's step-right: refused with a message naming it.
  display_->Xdotool({"keydown", "alt", "key", "a", "keyup", "alt", "sleep", "0.3", "key", kKeyO});
  const std::string refusal = editor_->WaitForDialog("VELK-Quillforge");
  ASSERT_FALSE(refusal.empty());
  display_->Xdotool({"key", "Return"});
  // The box bears the main window's name: wait for its own window to go.
  const std::string pid = std::to_string(editor_->process().pid());
  for (int tries = 0; tries < 500; ++tries) {
    const std::string windows = display_->Xdotool({"search", "--onlyvisible", "--pid", pid}, true);
    if (windows.find(refusal) == std::string::npos) break;
    usleep(10'000);
  }
  display_->Xdotool({"windowfocus", "--sync", form});
  display_->Xdotool({"keydown", "alt", "key", "a", "keyup", "alt", "sleep", "0.3", "key", "F5"});
  display_->Xdotool({"key", "Return"});  // OK
  WaitForNoDialog();
  EXPECT_EQ(Read((config_home_ / "quillforge" / "keys.ini").string()),
            "[General]\nlayout=laptop\n\n[keys]\nstep-left=Numpad4, KeyU, F5\n");
  EXPECT_EQ(Read((config_home_ / "quillforge" / "keys.ini.bak").string()),
            "[General]\nlayout=laptop\n");
  // The new key acts at once.
  editor_->Keys({"F5", kEnterKey});
  SaveAs("f5.txt");
  EXPECT_EQ(Read(PathOf("f5.txt")), "#001:1000\r\n#002:0000\r\n");
}

}  // namespace
}  // namespace quillforge::e2e
