// The text of keys.ini, the user's keys: read into the settings with a list of what is wrong,
// and written back.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "keys/key_bindings.h"

namespace quillforge {

// A line of the file that does not apply, and why (a Japanese text for the user).
struct KeysIniProblem {
  int line = 0;  // from 1
  std::string what;
  bool operator==(const KeysIniProblem&) const = default;
};

struct KeysIniContents {
  KeySettings settings;
  std::vector<KeysIniProblem> problems;
};

// Reads the file as Qt's INI format writes it: `[General]` with `layout=keypad|laptop` (lines
// before any section are General's too), `[keys]` with `action-name=Chord, Chord, ...`; blank
// lines and lines starting with ';' or '#' are comments; a value may stand in double quotes;
// CR LF ends lines as LF does. Every good line applies. A line does not apply, and is a problem,
// when it is not `name=value`, names an unknown setting, layout, action or key, names an action a
// line above already gave, or gives a chord that a line above (or the line itself) gives already.
// A `[keys]` line with no keys leaves that action without keys. Other sections are left alone.
KeysIniContents ReadKeysIni(std::string_view text);

// The text of the settings, which ReadKeysIni reads back as they are: the layout, then a `[keys]`
// line for every replaced action, in the order of the actions.
std::string WriteKeysIni(const KeySettings& settings);

}  // namespace quillforge
