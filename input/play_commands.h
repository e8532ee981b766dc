// The keys that play: keypad * plays the measure on screen, Ctrl with it loops, keypad - stops;
// and which keys stop a play before they act.
#pragma once

#include "input/key.h"

namespace quillforge {

enum class PlayCommand { kNone, kPlay, kLoop, kStop };

constexpr PlayCommand PlayKeyCommand(Key key, bool ctrl) {
  if (key == Key::kKeypadMultiply) return ctrl ? PlayCommand::kLoop : PlayCommand::kPlay;
  if (key == Key::kKeypadSubtract) return PlayCommand::kStop;
  return PlayCommand::kNone;
}

// Whether the key changes the chart, moves the cursor or the view (the paging keys): a play
// stops before it acts. Keys that do nothing, the song's form and the export leave it going.
constexpr bool StopsPlayback(Key key, bool ctrl) {
  switch (key) {
    case Key::kOther:
    case Key::kKeypadMultiply:
    case Key::kKeypadSubtract:
    case Key::kLetterE:
    case Key::kLetterM:
      return false;
    case Key::kLetterO:  // open
    case Key::kLetterZ:  // undo, redo
    case Key::kLetterY:  // redo
      return ctrl;
    default:
      return true;
  }
}

}  // namespace quillforge
