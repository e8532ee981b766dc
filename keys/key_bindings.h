// The key bindings: which action a released key runs with the modifiers held, the two layouts,
// and the keys in effect once the user's own keys replace a layout's.
#pragma once

#include <map>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "keys/action.h"
#include "keys/key.h"

namespace quillforge {

// One row of a layout: the key runs the action when at least these modifiers are held.
struct KeyBinding {
  Key key;
  KeyModifiers modifiers;
  Action action;
  KeyChord chord() const { return {key, modifiers}; }
};

// The action of a key released with `held`. Of the key's rows whose modifiers are all held, the
// one that asks for the most wins, the first of the layout among equals; a modifier that no row
// of the key asks for changes nothing. Nothing when no row applies.
std::optional<Action> ActionForKey(std::span<const KeyBinding> layout, Key key, KeyModifiers held);

// The layouts to start from. kKeypad is the README's key table: the keypad places steps and
// plays, Ctrl makes a step or a move go to the next row, Ctrl with a letter runs a command.
// kLaptop keeps all of it and adds the keypad that laptops print on their letter keys
// (7 8 9 / U I O / J K L / M, with 0 P ; / for / * - +), where Shift, not Ctrl, goes to the
// next row, so that Ctrl with a letter keeps its command.
enum class Layout { kKeypad, kLaptop };

std::span<const KeyBinding> LayoutBindings(Layout layout);
// "keypad" and "laptop", the names keys.ini gives them.
std::string_view LayoutName(Layout layout);
std::optional<Layout> LayoutNamed(std::string_view name);

// The keypad layout.
std::span<const KeyBinding> DefaultKeyBindings();

// The user's keys: the layout they start from and, for each action they change, the keys that
// replace the layout's (possibly none). No chord stands twice among the replacements.
struct KeySettings {
  Layout layout = Layout::kKeypad;
  std::map<Action, std::vector<KeyChord>> replaced;
  bool operator==(const KeySettings&) const = default;
};

// The keys in effect: the layout's rows of every action not replaced, less any chord that a
// replacement takes (the user's keys win over the layout's), then the replacements in the order
// of the actions.
std::vector<KeyBinding> BindingsInEffect(const KeySettings& settings);

// The chords of the action among the bindings, in their order.
std::vector<KeyChord> ChordsOf(std::span<const KeyBinding> bindings, Action action);
// The action bound to exactly that chord; nothing when no row has it.
std::optional<Action> ActionOfChord(std::span<const KeyBinding> bindings, const KeyChord& chord);

}  // namespace quillforge
