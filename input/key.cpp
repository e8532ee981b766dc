// Qt's key codes mapped onto the editor's keys.
#include "input/key.h"

#include <QtCore/qnamespace.h>

namespace quillforge {
namespace {

// The keypad by position. With NumLock off (or Shift held) X11 reports the keypad's second
// level, the cursor keys, still marked as keypad keys; both levels name the same key here.
// The keypad's decimal key (Delete on its second level) has no operation.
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
    default:
      return Key::kOther;
  }
}

// The main keyboard's digits, plus, slash, asterisk, minus and left and right arrows have no
// operation: only the keypad places steps and plays.
Key MainKey(int qt_key) {
  switch (qt_key) {
    case Qt::Key_Backspace:
      return Key::kBackspace;
    case Qt::Key_Space:
      return Key::kSpace;
    case Qt::Key_Up:
      return Key::kUp;
    case Qt::Key_Down:
      return Key::kDown;
    case Qt::Key_Delete:
      return Key::kDelete;
    case Qt::Key_O:
      return Key::kLetterO;
    case Qt::Key_E:
      return Key::kLetterE;
    case Qt::Key_M:
      return Key::kLetterM;
    case Qt::Key_Z:
      return Key::kLetterZ;
    case Qt::Key_Y:
      return Key::kLetterY;
    case Qt::Key_PageUp:
      return Key::kPageUp;
    case Qt::Key_PageDown:
      return Key::kPageDown;
    case Qt::Key_Home:
      return Key::kHome;
    case Qt::Key_End:
      return Key::kEnd;
    default:
      return Key::kOther;
  }
}

}  // namespace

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
