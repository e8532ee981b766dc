// The keys of the window system's key events: which place on the keyboard a Qt key event names.
#pragma once

#include <cstdint>

#include "keys/key.h"

namespace quillforge {

// The key of a key event. Where the window system gives a scan code (X11 and Wayland: the Linux
// input code plus 8), the key is its position, whatever the keyboard layout prints on it and
// whatever NumLock says. Without one (Qt's offscreen platform, synthesised events) it falls back
// to KeyFromQt.
Key KeyOfEvent(std::uint32_t native_scan_code, int qt_key, bool keypad);

// The scan code the window system gives the key's events (X11 and Wayland); 0 for Key::kOther.
std::uint32_t ScanCodeOf(Key key);

// Maps a Qt key code (Qt::Key) and whether Qt marked the event with Qt::KeypadModifier onto
// the keys, as a US keyboard places them. With NumLock off the keypad reports cursor keys
// (keypad 8 as Up, 0 as Insert, 5 as Clear, ...); they map back to their keypad position.
Key KeyFromQt(int qt_key, bool keypad);
// Ctrl, Shift and Alt out of Qt's keyboard modifiers (Qt::KeyboardModifiers' bits).
KeyModifiers KeyModifiersFromQt(std::uint32_t qt_modifiers);

}  // namespace quillforge
