// The keys the editor knows, independent of how the window system names them.
#pragma once

#include <cstdint>

namespace quillforge {

// Every key with an operation; all others are Key::kOther. The keypad keys are named by their
// position, whatever NumLock says.
enum class Key : std::uint8_t {
  kKeypad0,
  kKeypad1,
  kKeypad2,
  kKeypad3,
  kKeypad4,
  kKeypad5,
  kKeypad6,
  kKeypad7,
  kKeypad8,
  kKeypad9,
  kKeypadAdd,
  kKeypadDivide,
  kBackspace,
  kEnter,  // both Enter keys
  kSpace,
  kUp,
  kDown,
  kDelete,
  kLetterO,  // the main keyboard's O: with Ctrl, open a chart file
  kLetterE,  // the main keyboard's E: with Ctrl, export the chart
  kLetterZ,  // the main keyboard's Z: with Ctrl, undo; with Ctrl and Shift, redo
  kLetterY,  // the main keyboard's Y: with Ctrl, redo
  kPageUp,   // the main keyboard's paging keys; the keypad's are its 9, 3, 7 and 1
  kPageDown,
  kHome,
  kEnd,
  kOther,
};

// Maps a Qt key code (Qt::Key) and whether Qt marked the event with Qt::KeypadModifier onto
// the editor's keys. With NumLock off the keypad reports cursor keys (keypad 8 as Up, 0 as
// Insert, 5 as Clear, ...); they map back to their keypad position.
Key KeyFromQt(int qt_key, bool keypad);

}  // namespace quillforge
