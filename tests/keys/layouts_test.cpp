// The two layouts side by side: the action of every bound key with and without modifiers, every
// action reached in each; and the keys in effect once the user's keys replace a layout's.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>

#include "keys/key_bindings.h"

namespace quillforge {
namespace {

using enum Action;
// An optional without a value: the chord runs no action on that layout.
constexpr std::optional<Action> kNothing;

// One chord, in the spelling ChordNamed reads, with the action expected on each layout. Both
// columns are always filled in, so a difference between the layouts is stated and not left to
// chance.
struct ChordRow {
  const char* chord;
  std::optional<Action> keypad;
  std::optional<Action> laptop;
};

// A step and its next-row form on the keypad (Ctrl) and on the laptop's letters (Shift).
const ChordRow kChordRows[] = {
    // The keypad, in both layouts; Shift and Alt change nothing there.
    {"Numpad4", kStepLeft, kStepLeft},
    {"Ctrl+Numpad4", kStepLeftNextRow, kStepLeftNextRow},
    {"Shift+Numpad4", kStepLeft, kStepLeft},
    {"Alt+Numpad4", kStepLeft, kStepLeft},
    {"Ctrl+Shift+Alt+Numpad4", kStepLeftNextRow, kStepLeftNextRow},
    {"Numpad2", kStepDown, kStepDown},
    {"Ctrl+Numpad2", kStepDownNextRow, kStepDownNextRow},
    {"Numpad8", kStepUp, kStepUp},
    {"Ctrl+Numpad8", kStepUpNextRow, kStepUpNextRow},
    {"Numpad6", kStepRight, kStepRight},
    {"Ctrl+Numpad6", kStepRightNextRow, kStepRightNextRow},
    {"Numpad7", kStepLeftUp, kStepLeftUp},
    {"Ctrl+Numpad7", kStepLeftUpNextRow, kStepLeftUpNextRow},
    {"Numpad9", kStepUpRight, kStepUpRight},
    {"Ctrl+Numpad9", kStepUpRightNextRow, kStepUpRightNextRow},
    {"Numpad1", kStepLeftDown, kStepLeftDown},
    {"Ctrl+Numpad1", kStepLeftDownNextRow, kStepLeftDownNextRow},
    {"Numpad3", kStepDownRight, kStepDownRight},
    {"Ctrl+Numpad3", kStepDownRightNextRow, kStepDownRightNextRow},
    {"NumpadAdd", kStepLeftRight, kStepLeftRight},
    {"Ctrl+NumpadAdd", kStepLeftRightNextRow, kStepLeftRightNextRow},
    {"NumpadDivide", kStepDownUp, kStepDownUp},
    {"Ctrl+NumpadDivide", kStepDownUpNextRow, kStepDownUpNextRow},
    {"Numpad5", kEmptyRow, kEmptyRow},
    {"Ctrl+Numpad5", kEmptyRow, kEmptyRow},
    {"NumpadMultiply", kPlay, kPlay},
    {"Ctrl+NumpadMultiply", kLoop, kLoop},
    {"NumpadSubtract", kStop, kStop},
    {"Numpad0", kNextEighthRow, kNextEighthRow},
    {"Ctrl+Numpad0", kNextRow, kNextRow},
    {"NumpadEnter", kCommit, kCommit},
    {"NumpadDecimal", kNothing, kNothing},
    // The main keyboard's keys of both layouts.
    {"Space", kNextEighthRow, kNextEighthRow},
    {"Ctrl+Space", kNextRow, kNextRow},
    {"ArrowDown", kNextEighthRow, kNextEighthRow},
    {"Ctrl+ArrowDown", kNextRow, kNextRow},
    {"ArrowUp", kPreviousEighthRow, kPreviousEighthRow},
    {"Ctrl+ArrowUp", kPreviousRow, kPreviousRow},
    {"Delete", kEmptyRow, kEmptyRow},
    {"Ctrl+Delete", kEmptyMeasure, kEmptyMeasure},
    {"Enter", kCommit, kCommit},
    {"Ctrl+Enter", kCommit, kCommit},
    {"Backspace", kTakeBack, kTakeBack},
    {"PageUp", kPreviousMeasure, kPreviousMeasure},
    {"PageDown", kNextMeasure, kNextMeasure},
    {"Home", kFirstMeasure, kFirstMeasure},
    {"End", kLastMeasure, kLastMeasure},
    {"KeyZ", kNothing, kNothing},
    {"Ctrl+KeyZ", kUndo, kUndo},
    {"Ctrl+Shift+KeyZ", kRedo, kRedo},
    {"Ctrl+KeyY", kRedo, kRedo},
    {"Ctrl+KeyE", kExport, kExport},
    // The embedded keypad: nothing on the keypad layout; on the laptop the keypad's places,
    // Shift to the next row, Ctrl with O and M still their commands.
    {"KeyU", kNothing, kStepLeft},
    {"Shift+KeyU", kNothing, kStepLeftNextRow},
    {"Ctrl+KeyU", kNothing, kStepLeft},
    {"Alt+KeyU", kNothing, kStepLeft},
    {"KeyK", kNothing, kStepDown},
    {"Shift+KeyK", kNothing, kStepDownNextRow},
    {"Digit8", kNothing, kStepUp},
    {"Shift+Digit8", kNothing, kStepUpNextRow},
    {"KeyO", kNothing, kStepRight},
    {"Shift+KeyO", kNothing, kStepRightNextRow},
    {"Ctrl+KeyO", kOpen, kOpen},
    {"Ctrl+Shift+KeyO", kOpen, kOpen},
    {"Digit7", kNothing, kStepLeftUp},
    {"Shift+Digit7", kNothing, kStepLeftUpNextRow},
    {"Digit9", kNothing, kStepUpRight},
    {"Shift+Digit9", kNothing, kStepUpRightNextRow},
    {"KeyJ", kNothing, kStepLeftDown},
    {"Shift+KeyJ", kNothing, kStepLeftDownNextRow},
    {"KeyL", kNothing, kStepDownRight},
    {"Shift+KeyL", kNothing, kStepDownRightNextRow},
    {"Slash", kNothing, kStepLeftRight},
    {"Shift+Slash", kNothing, kStepLeftRightNextRow},
    {"Digit0", kNothing, kStepDownUp},
    {"Shift+Digit0", kNothing, kStepDownUpNextRow},
    {"KeyI", kNothing, kEmptyRow},
    {"Shift+KeyI", kNothing, kEmptyRow},
    {"KeyP", kNothing, kPlay},
    {"Shift+KeyP", kNothing, kLoop},
    {"Semicolon", kNothing, kStop},
    {"KeyM", kNothing, kNextEighthRow},
    {"Shift+KeyM", kNothing, kNextRow},
    {"Ctrl+KeyM", kSongForm, kSongForm},
    {"Ctrl+KeyK", kKeyForm, kKeyForm},
    {"Ctrl+Shift+KeyK", kKeyForm, kKeyForm},
    {"Ctrl+KeyG", kOverview, kOverview},
    // The song's nudges, the same on both; Ctrl takes the larger step, also with Shift.
    {"ArrowLeft", kOffsetDownMillisecond, kOffsetDownMillisecond},
    {"Ctrl+ArrowLeft", kOffsetDownTenMilliseconds, kOffsetDownTenMilliseconds},
    {"Shift+ArrowLeft", kOffsetDownHalfBeat, kOffsetDownHalfBeat},
    {"Ctrl+Shift+ArrowLeft", kOffsetDownTenMilliseconds, kOffsetDownTenMilliseconds},
    {"Alt+ArrowLeft", kOffsetDownMillisecond, kOffsetDownMillisecond},
    {"ArrowRight", kOffsetUpMillisecond, kOffsetUpMillisecond},
    {"Ctrl+ArrowRight", kOffsetUpTenMilliseconds, kOffsetUpTenMilliseconds},
    {"Shift+ArrowRight", kOffsetUpHalfBeat, kOffsetUpHalfBeat},
    {"Comma", kBpmDownHundredth, kBpmDownHundredth},
    {"Ctrl+Comma", kBpmDownOne, kBpmDownOne},
    {"Shift+Comma", kBpmDownHundredth, kBpmDownHundredth},
    {"Period", kBpmUpHundredth, kBpmUpHundredth},
    {"Ctrl+Period", kBpmUpOne, kBpmUpOne},
    // The play's speed, the same on both, whatever is held.
    {"BracketLeft", kSpeedDown, kSpeedDown},
    {"Ctrl+BracketLeft", kSpeedDown, kSpeedDown},
    {"BracketRight", kSpeedUp, kSpeedUp},
    {"Shift+BracketRight", kSpeedUp, kSpeedUp},
    {"KeyG", kNothing, kNothing},
    {"Digit1", kNothing, kNothing},
    {"KeyA", kNothing, kNothing},
};

// Compares as text so that a failure prints names instead of enum values. No action is called
// "nothing", so the word cannot be mistaken for one.
std::string Describe(std::optional<Action> action) {
  return action ? std::string(ActionName(*action)) : "nothing";
}

// ActionForKey takes held modifiers loosely. Shift+Numpad4 still runs step-left, and
// Ctrl+Shift+Alt+Numpad4 runs what Ctrl+Numpad4 does. On the laptop Ctrl+KeyU falls back to KeyU's
// step, while Ctrl+KeyO opens a file because that chord has a command of its own. Where both Ctrl
// and Shift have a form, as on ArrowLeft, Ctrl wins: ten milliseconds, not half a beat.
// Ctrl+Shift+KeyZ is redo, not undo.
TEST(Layouts, EachChordRunsItsActionOnBothLayouts) {
  for (const ChordRow& row : kChordRows) {
    SCOPED_TRACE(row.chord);
    const std::optional<KeyChord> chord = ChordNamed(row.chord);
    // A misspelled chord in the table ends the test here, before the optional is dereferenced.
    ASSERT_TRUE(chord);
    EXPECT_EQ(Describe(ActionForKey(LayoutBindings(Layout::kKeypad), chord->key, chord->modifiers)),
              Describe(row.keypad));
    EXPECT_EQ(Describe(ActionForKey(LayoutBindings(Layout::kLaptop), chord->key, chord->modifiers)),
              Describe(row.laptop));
  }
}

// The table above reaches every action on each layout, and every row of each layout is a row of
// the table, so that no binding goes untested.
TEST(Layouts, TheTableCoversEveryActionAndEveryRow) {
  // Two directions are checked for each layout: from the list of actions to the table, and from
  // the layout's bindings to the table. A new action or a new binding without a row in kChordRows
  // fails here, so the table has to grow with them.
  for (const Layout layout : {Layout::kKeypad, Layout::kLaptop}) {
    SCOPED_TRACE(LayoutName(layout));
    std::set<Action> reached;
    std::set<std::string> listed;
    for (const ChordRow& row : kChordRows) {
      const std::optional<Action> action = layout == Layout::kKeypad ? row.keypad : row.laptop;
      // Rows that expect nothing reach no action, but their chord is still listed below.
      if (action) reached.insert(*action);
      // Parsed and named again so that the table's spelling takes the same form as ChordName gives
      // the bindings; comparing the raw text would depend on how a row was typed.
      listed.insert(ChordName(*ChordNamed(row.chord)));
    }
    for (const Action action : AllActions())
      EXPECT_TRUE(reached.contains(action)) << ActionName(action);
    // Each binding needs a row with its very chord. A row that merely reaches the same action
    // through a looser match, such as Alt+KeyU for KeyU, does not count.
    for (const KeyBinding& binding : LayoutBindings(layout)) {
      EXPECT_TRUE(listed.contains(ChordName(binding.chord()))) << ChordName(binding.chord());
    }
  }
}

// Two bindings of one chord would leave the action to the order of the rows. Chords are compared
// with their modifiers, so Numpad4 and Ctrl+Numpad4 may both be bound.
TEST(Layouts, NoChordIsBoundTwiceInALayout) {
  for (const Layout layout : {Layout::kKeypad, Layout::kLaptop}) {
    std::set<std::string> seen;
    for (const KeyBinding& binding : LayoutBindings(layout)) {
      // insert() reports false in second when the name is already there, which marks the repeated
      // chord and names it.
      EXPECT_TRUE(seen.insert(ChordName(binding.chord())).second) << ChordName(binding.chord());
    }
  }
}

// The names are matched exactly, case included. They are the values that the layout setting of
// keys.ini takes, so changing one would make saved files unreadable to that setting.
TEST(Layouts, NamesBothWays) {
  EXPECT_EQ(LayoutName(Layout::kKeypad), "keypad");
  EXPECT_EQ(LayoutName(Layout::kLaptop), "laptop");
  EXPECT_EQ(LayoutNamed("keypad"), Layout::kKeypad);
  EXPECT_EQ(LayoutNamed("laptop"), Layout::kLaptop);
  EXPECT_EQ(LayoutNamed("Laptop"), std::nullopt);
  EXPECT_EQ(LayoutNamed(""), std::nullopt);
}

// Dereferences without a check, so it is meant for literals known to name a chord.
KeyChord Chord(const char* text) {
  return *ChordNamed(text);
}

// Keeps the order of the texts, which the comparisons with ChordsOf rely on.
std::vector<KeyChord> Chords(std::initializer_list<const char*> texts) {
  std::vector<KeyChord> chords;
  for (const char* text : texts) chords.push_back(Chord(text));
  return chords;
}

// With an empty map the result is the layout's own rows, in the same order and with none added or
// lost.
TEST(BindingsInEffect, WithoutReplacementsAreTheLayout) {
  for (const Layout layout : {Layout::kKeypad, Layout::kLaptop}) {
    const std::vector<KeyBinding> bindings = BindingsInEffect({layout, {}});
    // The sizes are asserted first because std::equal is given no end for the second range and
    // would read past the layout's last row if bindings were longer.
    ASSERT_EQ(bindings.size(), LayoutBindings(layout).size());
    EXPECT_TRUE(std::equal(bindings.begin(), bindings.end(), LayoutBindings(layout).begin(),
                           [](const KeyBinding& a, const KeyBinding& b) {
                             return a.chord() == b.chord() && a.action == b.action;
                           }));
  }
}

// The settings start from the keypad layout. Step-left gives up Numpad4 and takes KeyA and
// Numpad8; the latter is removed from step-up, so that no chord ends up with two actions. Undo's
// empty list removes Ctrl+KeyZ and puts nothing in its place.
TEST(BindingsInEffect, ReplacementsTakeTheirKeysFromTheLayout) {
  KeySettings settings;
  settings.replaced[kStepLeft] = Chords({"KeyA", "Numpad8"});  // Numpad8 was step-up's
  settings.replaced[kUndo] = {};                               // no keys at all
  const std::vector<KeyBinding> bindings = BindingsInEffect(settings);
  EXPECT_EQ(ChordsOf(bindings, kStepLeft), Chords({"KeyA", "Numpad8"}));
  // Numpad8 was step-up's only key on the keypad layout, so the action is left without any; it
  // gets no other key in exchange.
  EXPECT_EQ(ChordsOf(bindings, kStepUp), std::vector<KeyChord>{});
  EXPECT_EQ(ChordsOf(bindings, kUndo), std::vector<KeyChord>{});
  // The next-row form is an action of its own and keeps its chord, although the plain step has
  // moved away from the same key.
  EXPECT_EQ(ChordsOf(bindings, kStepLeftNextRow), Chords({"Ctrl+Numpad4"}));
  // The freed key does nothing when pressed alone. Ctrl+Numpad4 is still bound, but a binding that
  // needs Ctrl does not answer without it.
  EXPECT_EQ(ActionForKey(bindings, Key::kKeypad4, {}), std::nullopt);
  EXPECT_EQ(ActionForKey(bindings, Key::kKeypad8, {}), kStepLeft);
  // Ctrl+Numpad8 keeps step-up-next-row: only the very chord moves.
  EXPECT_EQ(ActionForKey(bindings, Key::kKeypad8, {.ctrl = true}), kStepUpNextRow);
  EXPECT_EQ(ActionOfChord(bindings, Chord("KeyA")), kStepLeft);
  // ActionOfChord wants the exact chord, unlike ActionForKey, which lets an extra Shift pass on
  // keys such as Numpad4. It tells who owns a chord, not what a key press would run.
  EXPECT_EQ(ActionOfChord(bindings, Chord("Shift+KeyA")), std::nullopt);
  // Undo has no keys now, and redo's Ctrl+Shift+KeyZ must not step in while Shift is up.
  EXPECT_EQ(ActionForKey(bindings, Key::kLetterZ, {.ctrl = true}), std::nullopt);
  // Redo's own chord on the same key is untouched by undo losing its keys.
  EXPECT_EQ(ActionForKey(bindings, Key::kLetterZ, {.ctrl = true, .shift = true}), kRedo);
}

}  // namespace
}  // namespace quillforge
