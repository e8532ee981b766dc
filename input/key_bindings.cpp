// The default layout and the rule that picks a key's binding.
#include "input/key_bindings.h"

namespace quillforge {
namespace {

// A row that asks for no modifier applies whatever is held, so it also serves as the fallback for
// combinations without a row of their own. Ctrl with Backspace, for example, still runs kTakeBack.
constexpr KeyModifiers kNone{};
constexpr KeyModifiers kCtrl{.ctrl = true};
constexpr KeyModifiers kCtrlShift{.ctrl = true, .shift = true};

// ActionForKey scans the whole table, so the order of rows matters only between two rows of one
// key that ask for equally many modifiers. A key may have several rows, and several keys may share
// an action, as Delete and keypad 5 do.
constexpr KeyBinding kDefaultLayout[] = {
    // The keypad around 5 stands for the directions: each corner gives the two arrows beside
    // it, + gives left and right, / down and up.
    {Key::kKeypad4, kNone, Action::kStepLeft},
    {Key::kKeypad4, kCtrl, Action::kStepLeftNextRow},
    {Key::kKeypad2, kNone, Action::kStepDown},
    {Key::kKeypad2, kCtrl, Action::kStepDownNextRow},
    {Key::kKeypad8, kNone, Action::kStepUp},
    {Key::kKeypad8, kCtrl, Action::kStepUpNextRow},
    {Key::kKeypad6, kNone, Action::kStepRight},
    {Key::kKeypad6, kCtrl, Action::kStepRightNextRow},
    {Key::kKeypad7, kNone, Action::kStepLeftUp},
    {Key::kKeypad7, kCtrl, Action::kStepLeftUpNextRow},
    {Key::kKeypad9, kNone, Action::kStepUpRight},
    {Key::kKeypad9, kCtrl, Action::kStepUpRightNextRow},
    {Key::kKeypad1, kNone, Action::kStepLeftDown},
    {Key::kKeypad1, kCtrl, Action::kStepLeftDownNextRow},
    {Key::kKeypad3, kNone, Action::kStepDownRight},
    {Key::kKeypad3, kCtrl, Action::kStepDownRightNextRow},
    {Key::kKeypadAdd, kNone, Action::kStepLeftRight},
    {Key::kKeypadAdd, kCtrl, Action::kStepLeftRightNextRow},
    {Key::kKeypadDivide, kNone, Action::kStepDownUp},
    {Key::kKeypadDivide, kCtrl, Action::kStepDownUpNextRow},
    {Key::kKeypad5, kNone, Action::kEmptyRow},
    {Key::kKeypadMultiply, kNone, Action::kPlay},
    {Key::kKeypadMultiply, kCtrl, Action::kLoop},
    {Key::kKeypadSubtract, kNone, Action::kStop},
    // The cursor keys.
    {Key::kKeypad0, kNone, Action::kNextEighthRow},
    {Key::kKeypad0, kCtrl, Action::kNextRow},
    {Key::kSpace, kNone, Action::kNextEighthRow},
    {Key::kSpace, kCtrl, Action::kNextRow},
    {Key::kDown, kNone, Action::kNextEighthRow},
    {Key::kDown, kCtrl, Action::kNextRow},
    {Key::kUp, kNone, Action::kPreviousEighthRow},
    {Key::kUp, kCtrl, Action::kPreviousRow},
    {Key::kDelete, kNone, Action::kEmptyRow},
    {Key::kDelete, kCtrl, Action::kEmptyMeasure},
    {Key::kEnter, kNone, Action::kCommit},
    {Key::kKeypadEnter, kNone, Action::kCommit},
    {Key::kBackspace, kNone, Action::kTakeBack},
    {Key::kPageUp, kNone, Action::kPreviousMeasure},
    {Key::kPageDown, kNone, Action::kNextMeasure},
    {Key::kHome, kNone, Action::kFirstMeasure},
    {Key::kEnd, kNone, Action::kLastMeasure},
    // The letters act only with Ctrl.
    {Key::kLetterZ, kCtrl, Action::kUndo},
    {Key::kLetterZ, kCtrlShift, Action::kRedo},
    {Key::kLetterY, kCtrl, Action::kRedo},
    {Key::kLetterO, kCtrl, Action::kOpen},
    {Key::kLetterE, kCtrl, Action::kExport},
    {Key::kLetterM, kCtrl, Action::kSongForm},
};

// Each modifier passes when it is not required or is held. Extra held modifiers are not looked at,
// so Ctrl+Shift meets a row that asks for Ctrl alone.
bool AllHeld(KeyModifiers required, KeyModifiers held) {
  return (!required.ctrl || held.ctrl) && (!required.shift || held.shift) &&
         (!required.alt || held.alt);
}

// The number of modifiers a row asks for, from 0 to 3, used by ActionForKey as the row's rank.
int Count(KeyModifiers modifiers) {
  return int{modifiers.ctrl} + int{modifiers.shift} + int{modifiers.alt};
}

}  // namespace

// With Ctrl+Shift held, Z meets both its rows: kUndo ranks 1, then kRedo ranks 2 and replaces it.
// With Ctrl alone the kRedo row fails AllHeld and kUndo stays. Without Ctrl neither row applies
// and the result is empty.
std::optional<Action> ActionForKey(std::span<const KeyBinding> layout, Key key, KeyModifiers held) {
  const KeyBinding* best = nullptr;
  for (const KeyBinding& row : layout) {
    if (row.key != key || !AllHeld(row.modifiers, held)) continue;
    // The strict comparison keeps the earlier row on a tie; with >= the last one would win.
    if (best == nullptr || Count(row.modifiers) > Count(best->modifiers)) best = &row;
  }
  if (best == nullptr) return std::nullopt;
  return best->action;
}

// The span points at a constant array with static storage, so it stays valid for the whole run.
std::span<const KeyBinding> DefaultKeyBindings() {
  return kDefaultLayout;
}

}  // namespace quillforge
