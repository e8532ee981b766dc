// The two layouts, the rule that picks a key's binding, and the keys in effect.
#include "keys/key_bindings.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace quillforge {
namespace {

// Holds the layouts as constant rows, merges a layout with the user's replacements, and looks up
// actions in any such list of rows. LayoutBindings supplies the base rows, and BindingsInEffect
// filters them and appends the user's. ActionForKey then matches loosely, letting extra held
// modifiers pass, while ActionOfChord and ChordsOf deal in exact chords. The order of the rows
// carries meaning: it settles ties between rows that ask for equally many modifiers.
constexpr KeyModifiers kNone{};
constexpr KeyModifiers kCtrl{.ctrl = true};
constexpr KeyModifiers kCtrlShift{.ctrl = true, .shift = true};
constexpr KeyModifiers kShift{.shift = true};

// The modifiers of a row are a minimum. Keypad 4 with Shift still runs kStepLeft, since no row of
// that key asks for Shift, while Z without Ctrl runs nothing, since all its rows ask for Ctrl.
// Whether a key's plain row stands before or after its Ctrl row doesn't matter, because the larger
// count of modifiers wins.
constexpr KeyBinding kKeypadLayout[] = {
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
    {Key::kLetterK, kCtrl, Action::kKeyForm},
    {Key::kLetterG, kCtrl, Action::kOverview},
    // The song's nudges: the arrows move the offset (with Shift beat 0 by half a beat), comma
    // and period the BPM; Ctrl takes the larger step. With Ctrl and Shift held, Ctrl wins.
    {Key::kLeft, kNone, Action::kOffsetDownMillisecond},
    {Key::kLeft, kCtrl, Action::kOffsetDownTenMilliseconds},
    {Key::kLeft, kShift, Action::kOffsetDownHalfBeat},
    {Key::kRight, kNone, Action::kOffsetUpMillisecond},
    {Key::kRight, kCtrl, Action::kOffsetUpTenMilliseconds},
    {Key::kRight, kShift, Action::kOffsetUpHalfBeat},
    {Key::kComma, kNone, Action::kBpmDownHundredth},
    {Key::kComma, kCtrl, Action::kBpmDownOne},
    {Key::kPeriod, kNone, Action::kBpmUpHundredth},
    {Key::kPeriod, kCtrl, Action::kBpmUpOne},
    // The play's speed: the brackets, whatever is held.
    {Key::kBracketLeft, kNone, Action::kSpeedDown},
    {Key::kBracketRight, kNone, Action::kSpeedUp},
};

// The keypad printed on a laptop's letter keys, in the keypad's places; Shift does what Ctrl does
// on the keypad.
constexpr KeyBinding kEmbeddedKeypad[] = {
    {Key::kLetterU, kNone, Action::kStepLeft},
    {Key::kLetterU, kShift, Action::kStepLeftNextRow},
    {Key::kLetterK, kNone, Action::kStepDown},
    {Key::kLetterK, kShift, Action::kStepDownNextRow},
    {Key::kDigit8, kNone, Action::kStepUp},
    {Key::kDigit8, kShift, Action::kStepUpNextRow},
    {Key::kLetterO, kNone, Action::kStepRight},
    {Key::kLetterO, kShift, Action::kStepRightNextRow},
    {Key::kDigit7, kNone, Action::kStepLeftUp},
    {Key::kDigit7, kShift, Action::kStepLeftUpNextRow},
    {Key::kDigit9, kNone, Action::kStepUpRight},
    {Key::kDigit9, kShift, Action::kStepUpRightNextRow},
    {Key::kLetterJ, kNone, Action::kStepLeftDown},
    {Key::kLetterJ, kShift, Action::kStepLeftDownNextRow},
    {Key::kLetterL, kNone, Action::kStepDownRight},
    {Key::kLetterL, kShift, Action::kStepDownRightNextRow},
    {Key::kSlash, kNone, Action::kStepLeftRight},
    {Key::kSlash, kShift, Action::kStepLeftRightNextRow},
    {Key::kDigit0, kNone, Action::kStepDownUp},
    {Key::kDigit0, kShift, Action::kStepDownUpNextRow},
    {Key::kLetterI, kNone, Action::kEmptyRow},
    {Key::kLetterP, kNone, Action::kPlay},
    {Key::kLetterP, kShift, Action::kLoop},
    {Key::kSemicolon, kNone, Action::kStop},
    {Key::kLetterM, kNone, Action::kNextEighthRow},
    {Key::kLetterM, kShift, Action::kNextRow},
};

// The keypad's rows first, so that among rows asking for as many modifiers (Ctrl+Shift+O) the
// command of Ctrl wins.
constexpr auto kLaptopLayout = [] {
  // The size is the sum of both tables and must stay so: a row left unfilled would be all zeros,
  // which binds keypad 0 to kStepLeft.
  std::array<KeyBinding, std::size(kKeypadLayout) + std::size(kEmbeddedKeypad)> rows{};
  std::copy(std::begin(kKeypadLayout), std::end(kKeypadLayout), rows.begin());
  // Continues right behind the keypad's rows, so the embedded keypad comes second and loses ties.
  std::copy(std::begin(kEmbeddedKeypad), std::end(kEmbeddedKeypad),
            rows.begin() + std::size(kKeypadLayout));
  return rows;
}();

// Tests in one direction only: each required modifier must be held, but one held without being
// required is no obstacle. With nothing required the answer is always true.
bool AllHeld(KeyModifiers required, KeyModifiers held) {
  return (!required.ctrl || held.ctrl) && (!required.shift || held.shift) &&
         (!required.alt || held.alt);
}

// From 0 to 3; ActionForKey uses it as the rank of a row.
int Count(KeyModifiers modifiers) {
  return int{modifiers.ctrl} + int{modifiers.shift} + int{modifiers.alt};
}

}  // namespace

// Goes through all rows and keeps the best so far. In the keypad layout, Z with Ctrl and Shift
// held matches the undo row (one modifier) and then the redo row (two), so redo wins. In the
// laptop layout, O with the same modifiers matches kOpen by Ctrl and kStepRightNextRow by Shift,
// one each, and kOpen stays because it comes first.
std::optional<Action> ActionForKey(std::span<const KeyBinding> layout, Key key, KeyModifiers held) {
  const KeyBinding* best = nullptr;
  for (const KeyBinding& row : layout) {
    if (row.key != key || !AllHeld(row.modifiers, held)) continue;
    // The comparison must stay strict: with >= the last of equal rows would win, and the laptop's
    // Shift rows would override the Ctrl commands.
    if (best == nullptr || Count(row.modifiers) > Count(best->modifiers)) best = &row;
  }
  if (best == nullptr) return std::nullopt;
  return best->action;
}

// The span views a constant table, so it stays valid while the program runs.
std::span<const KeyBinding> LayoutBindings(Layout layout) {
  if (layout == Layout::kLaptop) return kLaptopLayout;
  return kKeypadLayout;
}

std::string_view LayoutName(Layout layout) {
  return layout == Layout::kLaptop ? "laptop" : "keypad";
}

// Accepts exactly the two spellings LayoutName returns; "Laptop" gives nothing.
std::optional<Layout> LayoutNamed(std::string_view name) {
  if (name == "keypad") return Layout::kKeypad;
  if (name == "laptop") return Layout::kLaptop;
  return std::nullopt;
}

std::span<const KeyBinding> DefaultKeyBindings() {
  return kKeypadLayout;
}

// Suppose kPlay is replaced by Space alone. The layout's keypad * row goes because its action is
// replaced, and the plain Space row of kNextEighthRow goes because its chord is taken. Ctrl+Space
// keeps kNextRow, keypad 0 and Down still run kNextEighthRow, and a row from Space to kPlay is
// added at the end.
std::vector<KeyBinding> BindingsInEffect(const KeySettings& settings) {
  // Whether some replacement uses this chord, for whichever action. Key and modifiers must both be
  // equal, so taking a key plain leaves its Ctrl row alone.
  const auto taken = [&settings](const KeyChord& chord) {
    return std::any_of(settings.replaced.begin(), settings.replaced.end(), [&](const auto& entry) {
      return std::find(entry.second.begin(), entry.second.end(), chord) != entry.second.end();
    });
  };
  std::vector<KeyBinding> bindings;
  for (const KeyBinding& row : LayoutBindings(settings.layout)) {
    // An action replaced by an empty list also loses its layout rows here and gains none below,
    // which is how an action ends up without a key.
    if (!settings.replaced.contains(row.action) && !taken(row.chord())) bindings.push_back(row);
  }
  // The map is sorted by action, which gives the order of the enum. As these rows come last, a
  // layout row wins a tie: with Shift+KeyE added by the user, E with Ctrl and Shift held still
  // exports.
  for (const auto& [action, chords] : settings.replaced) {
    for (const KeyChord& chord : chords) bindings.push_back({chord.key, chord.modifiers, action});
  }
  return bindings;
}

// Empty when the action has no key. For kNextEighthRow in the keypad layout it gives Numpad0,
// Space and ArrowDown.
std::vector<KeyChord> ChordsOf(std::span<const KeyBinding> bindings, Action action) {
  std::vector<KeyChord> chords;
  for (const KeyBinding& row : bindings) {
    if (row.action == action) chords.push_back(row.chord());
  }
  return chords;
}

// Unlike ActionForKey it ignores near matches: Shift+Numpad4 has no row of its own in the keypad
// layout and gives nothing, though releasing it runs kStepLeft. If a chord stood in two rows, the
// first would count.
std::optional<Action> ActionOfChord(std::span<const KeyBinding> bindings, const KeyChord& chord) {
  for (const KeyBinding& row : bindings) {
    if (row.chord() == chord) return row.action;
  }
  return std::nullopt;
}

}  // namespace quillforge
