// The keys command: the keys file read as the window reads it, and every action's keys.
#include "cli/keys_command.h"

#include <string>
#include <vector>

#include "keys/key_bindings.h"
#include "keys/keys_file.h"

namespace quillforge {

int RunKeysCommand(const std::string& keys_file, std::FILE* out, std::FILE* errors) {
  const LoadedKeys loaded = LoadKeysFile(keys_file);
  const std::vector<KeyBinding> bindings = BindingsInEffect(loaded.settings);
  std::string text;
  for (const Action action : AllActions()) {
    text += ActionName(action);
    text += "=";
    const std::vector<KeyChord> chords = ChordsOf(bindings, action);
    for (std::size_t i = 0; i < chords.size(); ++i) {
      if (i > 0) text += ", ";
      text += ChordName(chords[i]);
    }
    text += "\n";
  }
  std::fputs(text.c_str(), out);
  if (!loaded.message) return 0;
  std::fputs(("quillforge: " + *loaded.message + "\n").c_str(), errors);
  return 1;
}

}  // namespace quillforge
