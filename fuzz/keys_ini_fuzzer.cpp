// Feeds arbitrary bytes to the keys.ini reader: every problem names a line of the text, the keys
// in effect never bind a chord twice, and what it read writes out to a text read back the same.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "keys/keys_ini.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const quillforge::KeysIniContents read = quillforge::ReadKeysIni(text);
  const int lines = 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
  for (const quillforge::KeysIniProblem& problem : read.problems) {
    if (problem.line < 1 || problem.line > lines || problem.what.empty()) std::abort();
  }
  std::set<std::string> chords;
  for (const quillforge::KeyBinding& binding : quillforge::BindingsInEffect(read.settings)) {
    if (!chords.insert(quillforge::ChordName(binding.chord())).second) std::abort();
  }
  const quillforge::KeysIniContents again =
      quillforge::ReadKeysIni(quillforge::WriteKeysIni(read.settings));
  if (!again.problems.empty() || !(again.settings == read.settings)) std::abort();
  return 0;
}
