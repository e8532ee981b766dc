// The key bindings: which action a released key runs with the modifiers held, and the default
// layout.
#pragma once

#include <optional>
#include <span>

#include "input/action.h"
#include "input/key.h"

namespace quillforge {

// One row of a layout: the key runs the action when at least these modifiers are held.
struct KeyBinding {
  Key key;
  KeyModifiers modifiers;
  Action action;
};

// The action of a key released with `held`. Of the key's rows whose modifiers are all held, the
// one that asks for the most wins, the first of the layout among equals; a modifier that no row
// of the key asks for changes nothing. Nothing when no row applies.
std::optional<Action> ActionForKey(std::span<const KeyBinding> layout, Key key, KeyModifiers held);

// The layout of the README's key table: the keypad places steps and plays, Ctrl makes a step
// or a move go to the next row, Ctrl with a letter runs a command.
std::span<const KeyBinding> DefaultKeyBindings();

}  // namespace quillforge
