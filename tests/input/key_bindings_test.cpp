// The key bindings from Qt's key code on: the action of every key of the default layout with
// every mix of Ctrl, Shift and Alt, whether it stops a play first, and the rule that picks a
// key's row in any layout.
#include "keys/key_bindings.h"

#include <gtest/gtest.h>

#include <QtCore/qnamespace.h>

#include <algorithm>
#include <optional>
#include <ostream>

#include "input/key.h"

namespace quillforge {
namespace {

using enum Action;

struct Outcome {
  std::optional<Action> action;
  bool stops = false;  // a play stops before the action
  bool operator==(const Outcome&) const = default;
};

void PrintTo(const Outcome& o, std::ostream* os) {
  *os << (o.action ? ActionName(*o.action) : "nothing") << (o.stops ? ", stops a play" : "");
}

constexpr Outcome StopsFirst(Action action) {
  return {action, true};
}
constexpr Outcome KeepsPlaying(Action action) {
  return {action, false};
}
constexpr Outcome kNothing{};

struct KeyRow {
  const char* what;
  int qt_key;
  bool keypad;              // Qt's keypad flag
  Outcome plain;            // also with Shift, Alt or both, unless with_shift says otherwise
  Outcome with_ctrl;        // also with Alt
  Outcome with_ctrl_shift;  // also with Alt
  // The same key with NumLock off (or Shift held), where X11 names its second level.
  int qt_key_numlock_off = 0;
  // With Shift and without Ctrl, also with Alt, where that is not plain's.
  std::optional<Outcome> with_shift = std::nullopt;
};

const KeyRow kKeyRows[] = {
    // The steps, the keypad by position.
    {"keypad 4", Qt::Key_4, true, StopsFirst(kStepLeft), StopsFirst(kStepLeftNextRow),
     StopsFirst(kStepLeftNextRow), Qt::Key_Left},
    {"keypad 2", Qt::Key_2, true, StopsFirst(kStepDown), StopsFirst(kStepDownNextRow),
     StopsFirst(kStepDownNextRow), Qt::Key_Down},
    {"keypad 8", Qt::Key_8, true, StopsFirst(kStepUp), StopsFirst(kStepUpNextRow),
     StopsFirst(kStepUpNextRow), Qt::Key_Up},
    {"keypad 6", Qt::Key_6, true, StopsFirst(kStepRight), StopsFirst(kStepRightNextRow),
     StopsFirst(kStepRightNextRow), Qt::Key_Right},
    {"keypad 7", Qt::Key_7, true, StopsFirst(kStepLeftUp), StopsFirst(kStepLeftUpNextRow),
     StopsFirst(kStepLeftUpNextRow), Qt::Key_Home},
    {"keypad 9", Qt::Key_9, true, StopsFirst(kStepUpRight), StopsFirst(kStepUpRightNextRow),
     StopsFirst(kStepUpRightNextRow), Qt::Key_PageUp},
    {"keypad 1", Qt::Key_1, true, StopsFirst(kStepLeftDown), StopsFirst(kStepLeftDownNextRow),
     StopsFirst(kStepLeftDownNextRow), Qt::Key_End},
    {"keypad 3", Qt::Key_3, true, StopsFirst(kStepDownRight), StopsFirst(kStepDownRightNextRow),
     StopsFirst(kStepDownRightNextRow), Qt::Key_PageDown},
    {"keypad +", Qt::Key_Plus, true, StopsFirst(kStepLeftRight), StopsFirst(kStepLeftRightNextRow),
     StopsFirst(kStepLeftRightNextRow)},
    {"keypad /", Qt::Key_Slash, true, StopsFirst(kStepDownUp), StopsFirst(kStepDownUpNextRow),
     StopsFirst(kStepDownUpNextRow)},
    {"keypad 5", Qt::Key_5, true, StopsFirst(kEmptyRow), StopsFirst(kEmptyRow),
     StopsFirst(kEmptyRow), Qt::Key_Clear},
    // Playing.
    {"keypad *", Qt::Key_Asterisk, true, KeepsPlaying(kPlay), KeepsPlaying(kLoop),
     KeepsPlaying(kLoop)},
    {"keypad -", Qt::Key_Minus, true, KeepsPlaying(kStop), KeepsPlaying(kStop),
     KeepsPlaying(kStop)},
    // The cursor.
    {"keypad 0", Qt::Key_0, true, StopsFirst(kNextEighthRow), StopsFirst(kNextRow),
     StopsFirst(kNextRow), Qt::Key_Insert},
    {"Space", Qt::Key_Space, false, StopsFirst(kNextEighthRow), StopsFirst(kNextRow),
     StopsFirst(kNextRow)},
    {"Down", Qt::Key_Down, false, StopsFirst(kNextEighthRow), StopsFirst(kNextRow),
     StopsFirst(kNextRow)},
    {"Up", Qt::Key_Up, false, StopsFirst(kPreviousEighthRow), StopsFirst(kPreviousRow),
     StopsFirst(kPreviousRow)},
    // The measure.
    {"Delete", Qt::Key_Delete, false, StopsFirst(kEmptyRow), StopsFirst(kEmptyMeasure),
     StopsFirst(kEmptyMeasure)},
    {"Return", Qt::Key_Return, false, StopsFirst(kCommit), StopsFirst(kCommit),
     StopsFirst(kCommit)},
    {"keypad Enter", Qt::Key_Enter, true, StopsFirst(kCommit), StopsFirst(kCommit),
     StopsFirst(kCommit)},
    {"Enter without the keypad flag", Qt::Key_Enter, false, StopsFirst(kCommit),
     StopsFirst(kCommit), StopsFirst(kCommit)},
    {"Backspace", Qt::Key_Backspace, false, StopsFirst(kTakeBack), StopsFirst(kTakeBack),
     StopsFirst(kTakeBack)},
    // Paging moves the view.
    {"Page Up", Qt::Key_PageUp, false, StopsFirst(kPreviousMeasure), StopsFirst(kPreviousMeasure),
     StopsFirst(kPreviousMeasure)},
    {"Page Down", Qt::Key_PageDown, false, StopsFirst(kNextMeasure), StopsFirst(kNextMeasure),
     StopsFirst(kNextMeasure)},
    {"Home", Qt::Key_Home, false, StopsFirst(kFirstMeasure), StopsFirst(kFirstMeasure),
     StopsFirst(kFirstMeasure)},
    {"End", Qt::Key_End, false, StopsFirst(kLastMeasure), StopsFirst(kLastMeasure),
     StopsFirst(kLastMeasure)},
    // The letters act only with Ctrl; Shift matters only with Ctrl+Z. Open, undo and redo stop
    // a play, the export and the song's form leave it going.
    {"Z", Qt::Key_Z, false, kNothing, StopsFirst(kUndo), StopsFirst(kRedo)},
    {"Y", Qt::Key_Y, false, kNothing, StopsFirst(kRedo), StopsFirst(kRedo)},
    {"O", Qt::Key_O, false, kNothing, StopsFirst(kOpen), StopsFirst(kOpen)},
    {"E", Qt::Key_E, false, kNothing, KeepsPlaying(kExport), KeepsPlaying(kExport)},
    {"M", Qt::Key_M, false, kNothing, KeepsPlaying(kSongForm), KeepsPlaying(kSongForm)},
    {"K", Qt::Key_K, false, kNothing, KeepsPlaying(kKeyForm), KeepsPlaying(kKeyForm)},
    {"G", Qt::Key_G, false, kNothing, KeepsPlaying(kOverview), KeepsPlaying(kOverview)},
    {"M flagged keypad", Qt::Key_M, true, kNothing, kNothing, kNothing},
    // Keys without an action leave a play going: the main keyboard's digits, plus, slash,
    // asterisk and minus, the keypad's decimal key, other letters.
    {"main 0", Qt::Key_0, false, kNothing, kNothing, kNothing},
    {"main 5", Qt::Key_5, false, kNothing, kNothing, kNothing},
    {"main 8", Qt::Key_8, false, kNothing, kNothing, kNothing},
    {"main +", Qt::Key_Plus, false, kNothing, kNothing, kNothing},
    {"main /", Qt::Key_Slash, false, kNothing, kNothing, kNothing},
    {"main *", Qt::Key_Asterisk, false, kNothing, kNothing, kNothing},
    {"main -", Qt::Key_Minus, false, kNothing, kNothing, kNothing},
    // The song's nudges leave a play going.
    {"Left", Qt::Key_Left, false, KeepsPlaying(kOffsetDownMillisecond),
     KeepsPlaying(kOffsetDownTenMilliseconds), KeepsPlaying(kOffsetDownTenMilliseconds), 0,
     KeepsPlaying(kOffsetDownHalfBeat)},
    {"Right", Qt::Key_Right, false, KeepsPlaying(kOffsetUpMillisecond),
     KeepsPlaying(kOffsetUpTenMilliseconds), KeepsPlaying(kOffsetUpTenMilliseconds), 0,
     KeepsPlaying(kOffsetUpHalfBeat)},
    {"Comma", Qt::Key_Comma, false, KeepsPlaying(kBpmDownHundredth), KeepsPlaying(kBpmDownOne),
     KeepsPlaying(kBpmDownOne)},
    {"Period", Qt::Key_Period, false, KeepsPlaying(kBpmUpHundredth), KeepsPlaying(kBpmUpOne),
     KeepsPlaying(kBpmUpOne)},
    // So does the play's speed, whatever is held.
    {"BracketLeft", Qt::Key_BracketLeft, false, KeepsPlaying(kSpeedDown), KeepsPlaying(kSpeedDown),
     KeepsPlaying(kSpeedDown)},
    {"BracketRight", Qt::Key_BracketRight, false, KeepsPlaying(kSpeedUp), KeepsPlaying(kSpeedUp),
     KeepsPlaying(kSpeedUp)},
    {"Insert", Qt::Key_Insert, false, kNothing, kNothing, kNothing},
    {"Clear", Qt::Key_Clear, false, kNothing, kNothing, kNothing},
    {"keypad decimal", Qt::Key_Period, true, kNothing, kNothing, kNothing, Qt::Key_Delete},
    {"A", Qt::Key_A, false, kNothing, kNothing, kNothing},
};

Outcome OutcomeOf(int qt_key, bool keypad, KeyModifiers modifiers) {
  const std::optional<Action> action =
      ActionForKey(DefaultKeyBindings(), KeyFromQt(qt_key, keypad), modifiers);
  return {action, action && StopsPlayback(*action)};
}

TEST(DefaultKeyBindings, EveryKeyWithEveryMixOfModifiersRunsItsAction) {
  for (const KeyRow& row : kKeyRows) {
    for (const bool ctrl : {false, true}) {
      for (const bool shift : {false, true}) {
        for (const bool alt : {false, true}) {
          const Outcome expected = ctrl    ? (shift ? row.with_ctrl_shift : row.with_ctrl)
                                   : shift ? row.with_shift.value_or(row.plain)
                                           : row.plain;
          for (const int qt_key : {row.qt_key, row.qt_key_numlock_off}) {
            if (qt_key == 0) continue;
            SCOPED_TRACE(::testing::Message()
                         << row.what << (qt_key == row.qt_key ? "" : ", NumLock off")
                         << (ctrl ? " +Ctrl" : "") << (shift ? " +Shift" : "")
                         << (alt ? " +Alt" : ""));
            EXPECT_EQ(OutcomeOf(qt_key, row.keypad, {ctrl, shift, alt}), expected);
          }
        }
      }
    }
  }
}

// The two Enter keys are two keys, whichever flag the platform gives them; both commit.
TEST(KeyFromQt, TheTwoEnterKeysStayApart) {
  for (const bool keypad : {false, true}) {
    EXPECT_EQ(KeyFromQt(Qt::Key_Return, keypad), Key::kEnter);
    EXPECT_EQ(KeyFromQt(Qt::Key_Enter, keypad), Key::kKeypadEnter);
  }
}

TEST(KeyModifiersFromQt, OnlyCtrlShiftAndAltCount) {
  const struct {
    Qt::KeyboardModifiers qt;
    KeyModifiers modifiers;
  } cases[] = {
      {Qt::NoModifier, {}},
      {Qt::ControlModifier | Qt::KeypadModifier, {.ctrl = true}},
      {Qt::ShiftModifier | Qt::AltModifier, {.shift = true, .alt = true}},
      {Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier,
       {.ctrl = true, .shift = true, .alt = true}},
      {Qt::MetaModifier | Qt::GroupSwitchModifier, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.qt.toInt());
    EXPECT_EQ(KeyModifiersFromQt(c.qt.toInt()), c.modifiers);
  }
}

TEST(DefaultKeyBindings, EveryActionHasAKey) {
  for (const Action action : AllActions()) {
    SCOPED_TRACE(ActionName(action));
    EXPECT_TRUE(std::any_of(DefaultKeyBindings().begin(), DefaultKeyBindings().end(),
                            [action](const KeyBinding& b) { return b.action == action; }));
  }
}

// Of a key's rows whose modifiers are all held, the one asking for the most wins, the first
// among equals; modifiers no row asks for change nothing.
TEST(ActionForKey, TheRowAskingForTheMostHeldModifiersWins) {
  constexpr KeyModifiers kShift{.shift = true};
  constexpr KeyModifiers kCtrl{.ctrl = true};
  constexpr KeyModifiers kAlt{.alt = true};
  constexpr KeyModifiers kCtrlShift{.ctrl = true, .shift = true};
  constexpr KeyModifiers kCtrlAlt{.ctrl = true, .alt = true};
  constexpr KeyModifiers kAll{.ctrl = true, .shift = true, .alt = true};
  const KeyBinding layout[] = {
      {Key::kLetterZ, {}, kUndo},         {Key::kLetterZ, kCtrl, kRedo},
      {Key::kLetterZ, kCtrlShift, kOpen}, {Key::kLetterZ, kShift, kExport},
      {Key::kLetterY, kCtrl, kPlay},      {Key::kLetterY, kAlt, kLoop},
      {Key::kLetterY, kAlt, kStop},
  };
  const struct {
    Key key;
    KeyModifiers held;
    std::optional<Action> action;
  } cases[] = {
      {Key::kLetterZ, {}, kUndo},
      {Key::kLetterZ, kAlt, kUndo},
      {Key::kLetterZ, kCtrl, kRedo},
      {Key::kLetterZ, kCtrlAlt, kRedo},
      {Key::kLetterZ, kShift, kExport},
      {Key::kLetterZ, kCtrlShift, kOpen},
      {Key::kLetterZ, kAll, kOpen},
      {Key::kLetterY, {}, std::nullopt},
      {Key::kLetterY, kShift, std::nullopt},
      {Key::kLetterY, kAlt, kLoop},
      {Key::kLetterY, kCtrlAlt, kPlay},
      {Key::kLetterO, kAll, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "key " << static_cast<int>(c.key) << (c.held.ctrl ? " +Ctrl" : "")
                 << (c.held.shift ? " +Shift" : "") << (c.held.alt ? " +Alt" : ""));
    EXPECT_EQ(ActionForKey(layout, c.key, c.held), c.action);
  }
}

}  // namespace
}  // namespace quillforge
