// Reading a whole file that the user named, when it is there, without blocking on odd files.
#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace quillforge {

enum class TextFileFault {
  kMissing,     // nothing by that name
  kCannotOpen,  // there, but not a regular file that can be read
  kTooLarge,    // above the limit
};

// The file's bytes as they are, or why there are none.
std::variant<std::string, TextFileFault> ReadTextFile(const std::string& path,
                                                      std::int64_t largest);

}  // namespace quillforge
