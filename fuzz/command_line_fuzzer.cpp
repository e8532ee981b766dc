// Feeds arbitrary argument lists (NUL-separated) to the command-line reader.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "cli/command_line.h"

// Splits the bytes into arguments behind a fixed program name and parses them; the result is
// dropped, so only a crash or an escaping exception counts as a failure.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> arguments{"quillforge"};
  std::string current;
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      arguments.push_back(current);
      current.clear();
    } else {
      current.push_back(static_cast<char>(data[i]));
    }
  }
  // The piece after the last NUL counts even when empty: "a", NUL gives "a" and "".
  arguments.push_back(current);
  quillforge::ParseCommandLine(arguments);
  return 0;
}
