// The key of a key event: its position from the scan code, whatever the layout prints on it and
// whatever NumLock says; Qt's key code where no scan code comes.
#include <gtest/gtest.h>

#include <QtCore/qnamespace.h>

#include <string>

#include "input/key.h"

namespace quillforge {
namespace {

TEST(KeyOfEvent, TheScanCodeNamesThePosition) {
  const struct {
    const char* what;
    std::uint32_t scan_code;  // X11's keycode
    int qt_key;
    bool keypad;
    Key key;
  } cases[] = {
      // As Xvfb reports them.
      {"keypad 8, NumLock on", 80, Qt::Key_8, true, Key::kKeypad8},
      {"keypad 8, NumLock off", 80, Qt::Key_Up, true, Key::kKeypad8},
      {"keypad +", 86, Qt::Key_Plus, true, Key::kKeypadAdd},
      {"keypad + released after Shift", 86, Qt::Key_Equal, false, Key::kKeypadAdd},
      {"keypad /", 106, Qt::Key_Slash, true, Key::kKeypadDivide},
      {"keypad Enter", 104, Qt::Key_Enter, true, Key::kKeypadEnter},
      {"Return", 36, Qt::Key_Return, false, Key::kEnter},
      {"main 8", 17, Qt::Key_8, false, Key::kDigit8},
      {"main slash", 61, Qt::Key_Slash, false, Key::kSlash},
      // A French keyboard prints other characters on the same places.
      {"AZERTY A on KeyQ's place", 24, Qt::Key_A, false, Key::kLetterQ},
      {"AZERTY Q on KeyA's place", 38, Qt::Key_Q, false, Key::kLetterA},
      {"AZERTY comma on KeyM's place", 58, Qt::Key_Comma, false, Key::kLetterM},
      {"AZERTY & on Digit1's place", 10, Qt::Key_Ampersand, false, Key::kDigit1},
      {"AZERTY M on Semicolon's place", 47, Qt::Key_M, false, Key::kSemicolon},
      {"a Shift key", 50, Qt::Key_Shift, false, Key::kOther},
      {"below the offset", 3, Qt::Key_A, false, Key::kOther},
      // No scan code: Qt's key code, as a US keyboard places it.
      {"no scan code, keypad 8 without NumLock", 0, Qt::Key_Up, true, Key::kKeypad8},
      {"no scan code, letter", 0, Qt::Key_U, false, Key::kLetterU},
      {"no scan code, digit", 0, Qt::Key_7, false, Key::kDigit7},
      {"no scan code, semicolon", 0, Qt::Key_Semicolon, false, Key::kSemicolon},
      {"no scan code, main plus", 0, Qt::Key_Plus, false, Key::kOther},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(KeyName(KeyOfEvent(c.scan_code, c.qt_key, c.keypad)), KeyName(c.key));
  }
}

// Without a scan code the letters, digits and function keys go by Qt's runs of key codes.
TEST(KeyOfEvent, QtsLettersDigitsAndFunctionKeysNameTheirKeys) {
  for (int i = 0; i < 26; ++i) {
    const std::string name = std::string("Key") + static_cast<char>('A' + i);
    EXPECT_EQ(KeyName(KeyOfEvent(0, Qt::Key_A + i, false)), name);
  }
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(KeyName(KeyOfEvent(0, Qt::Key_0 + i, false)), "Digit" + std::to_string(i));
    EXPECT_EQ(KeyName(KeyOfEvent(0, Qt::Key_0 + i, true)), "Numpad" + std::to_string(i));
  }
  for (int i = 1; i <= 12; ++i) {
    EXPECT_EQ(KeyName(KeyOfEvent(0, Qt::Key_F1 + i - 1, false)), "F" + std::to_string(i));
  }
}

TEST(KeyOfEvent, EveryKeyComesBackFromItsScanCode) {
  for (const Key key : AllKeys()) {
    SCOPED_TRACE(KeyName(key));
    EXPECT_EQ(KeyOfEvent(LinuxCodeOf(key) + 8, Qt::Key_unknown, false), key);
  }
}

}  // namespace
}  // namespace quillforge
