// keys.ini on disk: where it lies, the keys it sets with one message for what is wrong in it,
// and its safe replacement from the key form.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "keys/key_bindings.h"

namespace quillforge {

// A keys file is a few kilobytes; anything above this is not one and is refused unread.
inline constexpr std::int64_t kLargestKeysFile = std::int64_t{1} << 20;

// $XDG_CONFIG_HOME/quillforge/keys.ini, or ~/.config/quillforge/keys.ini when XDG_CONFIG_HOME is
// unset, empty or not an absolute path.
std::string DefaultKeysFilePath();

struct LoadedKeys {
  KeySettings settings;
  // For the user, when the file could not be read or has lines that do not apply: one line for
  // each such line (the first ten of them), naming the file, the line and what is wrong.
  std::optional<std::string> message;
};

// The settings of the file; the keypad layout when it is missing or cannot be read.
LoadedKeys LoadKeysFile(const std::string& path);

// Keeps the file there as `<path>.bak`, then writes the settings with the chart's safe replace,
// making the folder where missing. Throws OutputFileError naming the file that could not be
// written; the old keys.ini is then as it was.
void SaveKeysFile(const std::string& path, const KeySettings& settings);

}  // namespace quillforge
