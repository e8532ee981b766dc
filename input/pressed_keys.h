// The keys pressed while the window had the focus, so that each release acts as its press.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "input/key.h"

namespace quillforge {

// A release acts only if the window saw its press, and as the key that was pressed: the window
// system reports a release with the modifier and NumLock state of that moment (releasing Shift
// first turns keypad "+" into "="), and a box closed by a key press hands the release to the
// window underneath.
class PressedKeys {
 public:
  // physical_id identifies the physical key (the native scan code where there is one).
  void Press(std::uint32_t physical_id, Key key);
  // The key recorded at the press, forgotten now; nothing when the press was not seen.
  std::optional<Key> Release(std::uint32_t physical_id);
  // The window lost the focus: releases of keys held now belong to whoever has it.
  void Clear();

 private:
  struct Held {
    std::uint32_t physical_id;
    Key key;
  };
  std::vector<Held> held_;
};

}  // namespace quillforge
