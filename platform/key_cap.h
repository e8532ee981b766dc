// What the user's keyboard layout prints on a key, asked of the window system.
#pragma once

#include <QString>
#include <cstdint>

namespace quillforge::platform {

// The character the key with this scan code types without modifiers in the keyboard layout in
// use ("A" for the key right of Tab on a French keyboard), upper case; empty where the key types
// no character (Enter, the arrows, the keypad's keys) or the window system cannot say (any
// platform but X11).
QString KeyCapText(std::uint32_t native_scan_code);

}  // namespace quillforge::platform
