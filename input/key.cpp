// Key events mapped onto the keys: by scan code where there is one, else by Qt's key code.
#include "input/key.h"

#include <QtCore/qnamespace.h>

namespace quillforge {
namespace {

// The keypad by position. With NumLock off (or Shift held) X11 reports the keypad's second
// level, the cursor keys, still marked as keypad keys; both levels name the same key here.
// The keypad's decimal key (Delete on its second level) is a key of its own, bound to nothing.
Key KeypadKey(int qt_key) {
  switch (qt_key) {
    case Qt::Key_0:
    case Qt::Key_Insert:
      return Key::kKeypad0;
    case Qt::Key_1:
    case Qt::Key_End:
      return Key::kKeypad1;
    case Qt::Key_2:
    case Qt::Key_Down:
      return Key::kKeypad2;
    case Qt::Key_3:
    case Qt::Key_PageDown:
      return Key::kKeypad3;
    case Qt::Key_4:
    case Qt::Key_Left:
      return Key::kKeypad4;
    case Qt::Key_5:
    case Qt::Key_Clear:
      return Key::kKeypad5;
    case Qt::Key_6:
    case Qt::Key_Right:
      return Key::kKeypad6;
    case Qt::Key_7:
    case Qt::Key_Home:
      return Key::kKeypad7;
    case Qt::Key_8:
    case Qt::Key_Up:
      return Key::kKeypad8;
    case Qt::Key_9:
    case Qt::Key_PageUp:
      return Key::kKeypad9;
    case Qt::Key_Plus:
      return Key::kKeypadAdd;
    case Qt::Key_Slash:
      return Key::kKeypadDivide;
    case Qt::Key_Asterisk:
      return Key::kKeypadMultiply;
    case Qt::Key_Minus:
      return Key::kKeypadSubtract;
    case Qt::Key_Period:
    case Qt::Key_Comma:
    case Qt::Key_Delete:
      return Key::kKeypadDecimal;
    default:
      return Key::kOther;
  }
}

// The characters of a US keyboard's keys without Shift, at their positions; characters only
// Shift gives (plus, asterisk, ...) name no position.
Key MainKey(int qt_key) {
  if (qt_key >= Qt::Key_A && qt_key <= Qt::Key_Z) {
    return static_cast<Key>(static_cast<int>(Key::kLetterA) + (qt_key - Qt::Key_A));
  }
  if (qt_key >= Qt::Key_0 && qt_key <= Qt::Key_9) {
    return static_cast<Key>(static_cast<int>(Key::kDigit0) + (qt_key - Qt::Key_0));
  }
  if (qt_key >= Qt::Key_F1 && qt_key <= Qt::Key_F12) {
    return static_cast<Key>(static_cast<int>(Key::kF1) + (qt_key - Qt::Key_F1));
  }
  switch (qt_key) {
    case Qt::Key_Backspace:
      return Key::kBackspace;
    case Qt::Key_Space:
      return Key::kSpace;
    case Qt::Key_Tab:
      return Key::kTab;
    case Qt::Key_Escape:
      return Key::kEscape;
    case Qt::Key_Up:
      return Key::kUp;
    case Qt::Key_Down:
      return Key::kDown;
    case Qt::Key_Left:
      return Key::kLeft;
    case Qt::Key_Right:
      return Key::kRight;
    case Qt::Key_Insert:
      return Key::kInsert;
    case Qt::Key_Delete:
      return Key::kDelete;
    case Qt::Key_PageUp:
      return Key::kPageUp;
    case Qt::Key_PageDown:
      return Key::kPageDown;
    case Qt::Key_Home:
      return Key::kHome;
    case Qt::Key_End:
      return Key::kEnd;
    case Qt::Key_Minus:
      return Key::kMinus;
    case Qt::Key_Equal:
      return Key::kEqual;
    case Qt::Key_BracketLeft:
      return Key::kBracketLeft;
    case Qt::Key_BracketRight:
      return Key::kBracketRight;
    case Qt::Key_Backslash:
      return Key::kBackslash;
    case Qt::Key_Semicolon:
      return Key::kSemicolon;
    case Qt::Key_Apostrophe:
      return Key::kQuote;
    case Qt::Key_QuoteLeft:
      return Key::kBackquote;
    case Qt::Key_Comma:
      return Key::kComma;
    case Qt::Key_Period:
      return Key::kPeriod;
    case Qt::Key_Slash:
      return Key::kSlash;
    default:
      return Key::kOther;
  }
}

// X11 and Wayland number keys as the Linux input codes plus 8.
constexpr std::uint32_t kXkbKeycodeOffset = 8;

}  // namespace

Key KeyOfEvent(std::uint32_t native_scan_code, int qt_key, bool keypad) {
  if (native_scan_code == 0) return KeyFromQt(qt_key, keypad);
  if (native_scan_code < kXkbKeycodeOffset) return Key::kOther;
  return KeyOfLinuxCode(native_scan_code - kXkbKeycodeOffset);
}

std::uint32_t ScanCodeOf(Key key) {
  if (key == Key::kOther) return 0;
  return LinuxCodeOf(key) + kXkbKeycodeOffset;
}

Key KeyFromQt(int qt_key, bool keypad) {
  // Qt names the two Enter keys apart, whichever flag the platform gives them.
  if (qt_key == Qt::Key_Return) return Key::kEnter;
  if (qt_key == Qt::Key_Enter) return Key::kKeypadEnter;
  return keypad ? KeypadKey(qt_key) : MainKey(qt_key);
}

KeyModifiers KeyModifiersFromQt(std::uint32_t qt_modifiers) {
  const auto held = [qt_modifiers](Qt::KeyboardModifier modifier) {
    return (qt_modifiers & static_cast<std::uint32_t>(modifier)) != 0;
  };
  return {held(Qt::ControlModifier), held(Qt::ShiftModifier), held(Qt::AltModifier)};
}

}  // namespace quillforge
