// The keys the editor knows, independent of how the window system names them.
#pragma once

#include <cstdint>

namespace quillforge {

// Every key the default layout binds; all others are Key::kOther. Each stands for one physical
// key, named in the comments by its W3C UI Events `code`; the keypad keys by their position,
// whatever NumLock says.
enum class Key : std::uint8_t {
  kKeypad0,         // Numpad0
  kKeypad1,         // Numpad1
  kKeypad2,         // Numpad2
  kKeypad3,         // Numpad3
  kKeypad4,         // Numpad4
  kKeypad5,         // Numpad5
  kKeypad6,         // Numpad6
  kKeypad7,         // Numpad7
  kKeypad8,         // Numpad8
  kKeypad9,         // Numpad9
  kKeypadAdd,       // NumpadAdd
  kKeypadDivide,    // NumpadDivide
  kKeypadMultiply,  // NumpadMultiply
  kKeypadSubtract,  // NumpadSubtract
  kKeypadEnter,     // NumpadEnter
  kBackspace,       // Backspace
  kEnter,           // Enter: the main keyboard's
  kSpace,           // Space
  kUp,              // ArrowUp
  kDown,            // ArrowDown
  kDelete,          // Delete
  kLetterO,         // KeyO
  kLetterE,         // KeyE
  kLetterM,         // KeyM
  kLetterZ,         // KeyZ
  kLetterY,         // KeyY
  kPageUp,          // PageUp: the main keyboard's; the keypad's are its 9, 3, 7 and 1
  kPageDown,        // PageDown
  kHome,            // Home
  kEnd,             // End
  kOther,
};

// The modifiers held at a key's release that a binding can ask for.
struct KeyModifiers {
  bool ctrl = false;
  bool shift = false;
  bool alt = false;
  bool operator==(const KeyModifiers&) const = default;
};

// Maps a Qt key code (Qt::Key) and whether Qt marked the event with Qt::KeypadModifier onto
// the editor's keys. With NumLock off the keypad reports cursor keys (keypad 8 as Up, 0 as
// Insert, 5 as Clear, ...); they map back to their keypad position.
Key KeyFromQt(int qt_key, bool keypad);
// Ctrl, Shift and Alt out of Qt's keyboard modifiers (Qt::KeyboardModifiers' bits).
KeyModifiers KeyModifiersFromQt(std::uint32_t qt_modifiers);

}  // namespace quillforge
