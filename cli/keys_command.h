// Running "quillforge keys": the keys in effect, without a display.
#pragma once

#include <cstdio>
#include <string>

namespace quillforge {

// Prints the keys in effect with the keys file at keys_file (the keypad layout when there is
// none), one action a line as the file's [keys] section writes it: "step-left=Numpad4, KeyU".
// Returns the exit status: 0, or 1 after writing "quillforge: <message>" to errors when the file
// cannot be read or has lines that do not apply (the keys printed are those in effect then).
int RunKeysCommand(const std::string& keys_file, std::FILE* out, std::FILE* errors);

}  // namespace quillforge
