// Every key through the whole road from Qt's key code to the document: step keys, command keys and
// keys without an operation, each with and without Ctrl.
#include "input/key_commands.h"

#include <gtest/gtest.h>

#include <QtCore/qnamespace.h>

#include <cstdint>
#include <ostream>
#include <variant>

#include "input/key.h"
#include "keys/action.h"
#include "tests/support/press_key.h"

namespace quillforge {
namespace {

// The start of every case: measure 3 after two commits, down on row 1, the pair up+right on the
// cursor row 5. Every operation leaves a different mark on these five values: a single arrow or
// a pair replaces the pair, mask 0 empties it, the moves differ in the cursor row, and clearing,
// committing and taking back differ in the measure number and the line count.
constexpr int kStartRow = 5;
constexpr StepMask kStartPair = kUp | kRight;
constexpr int kStartMeasure = 3;
constexpr int kStartLines = 2;

Chart StartChart() {
  Chart chart;
  chart.chart_lines = {"#001:0000", "#002:0000"};
  chart.measure.measure_no = kStartMeasure;
  chart.measure.steps[0] = kDown;
  chart.measure.steps[kStartRow - 1] = kStartPair;
  chart.measure.cursor_row = kStartRow;
  return chart;
}

struct Outcome {
  StepMask start_row;  // the mask on the row the cursor started on
  StepMask row1;
  int cursor_row;
  int measure_no;
  int lines;
  bool operator==(const Outcome&) const = default;
};

void PrintTo(const Outcome& o, std::ostream* os) {
  *os << "{row " << kStartRow << ": " << o.start_row << ", row 1: " << o.row1 << ", cursor "
      << o.cursor_row << ", measure " << o.measure_no << ", lines " << o.lines << "}";
}

// The measure on show, which paging changes, and the chart's line count.
Outcome Observe(const ChartDocument& document) {
  const MeasureBuffer& shown = document.shown_measure();
  return {shown.step(kStartRow), shown.step(1), shown.cursor_row, shown.measure_no,
          static_cast<int>(document.chart().chart_lines.size())};
}

constexpr Outcome kUnchanged{kStartPair, kDown, kStartRow, kStartMeasure, kStartLines};

// PutStep on the cursor row; the cursor goes on to the next eighth row (7), the next row (6),
// or stays for mask 0.
constexpr Outcome Put(StepMask mask, bool ctrl) {
  const int cursor = mask == kNoArrow ? kStartRow : ctrl ? 6 : 7;
  return {mask, kDown, cursor, kStartMeasure, kStartLines};
}
constexpr Outcome Moved(int cursor_row) {
  return {kStartPair, kDown, cursor_row, kStartMeasure, kStartLines};
}
// A fresh, empty measure with the cursor on row 1.
constexpr Outcome Cleared(int measure_no, int lines) {
  return {kNoArrow, kNoArrow, 1, measure_no, lines};
}

struct KeyCase {
  const char* what;
  int qt_key;
  bool keypad;
  Outcome plain;
  Outcome with_ctrl;
};

const KeyCase kKeyCases[] = {
    // Step keys: the keypad with NumLock on.
    {"keypad 1", Qt::Key_1, true, Put(kLeft | kDown, false), Put(kLeft | kDown, true)},
    {"keypad 2", Qt::Key_2, true, Put(kDown, false), Put(kDown, true)},
    {"keypad 3", Qt::Key_3, true, Put(kDown | kRight, false), Put(kDown | kRight, true)},
    {"keypad 4", Qt::Key_4, true, Put(kLeft, false), Put(kLeft, true)},
    {"keypad 5", Qt::Key_5, true, Put(kNoArrow, false), Put(kNoArrow, true)},
    {"keypad 6", Qt::Key_6, true, Put(kRight, false), Put(kRight, true)},
    {"keypad 7", Qt::Key_7, true, Put(kLeft | kUp, false), Put(kLeft | kUp, true)},
    {"keypad 8", Qt::Key_8, true, Put(kUp, false), Put(kUp, true)},
    {"keypad 9", Qt::Key_9, true, Put(kUp | kRight, false), Put(kUp | kRight, true)},
    {"keypad +", Qt::Key_Plus, true, Put(kLeft | kRight, false), Put(kLeft | kRight, true)},
    {"keypad /", Qt::Key_Slash, true, Put(kDown | kUp, false), Put(kDown | kUp, true)},

    // Command keys.
    {"Backspace", Qt::Key_Backspace, false, Cleared(2, 1), Cleared(2, 1)},
    {"Return", Qt::Key_Return, false, Cleared(4, 3), Cleared(4, 3)},
    {"keypad Enter", Qt::Key_Enter, true, Cleared(4, 3), Cleared(4, 3)},
    {"Enter without the keypad flag", Qt::Key_Enter, false, Cleared(4, 3), Cleared(4, 3)},
    {"Space", Qt::Key_Space, false, Moved(7), Moved(6)},
    {"Up", Qt::Key_Up, false, Moved(3), Moved(4)},
    {"Down", Qt::Key_Down, false, Moved(7), Moved(6)},
    {"Delete", Qt::Key_Delete, false, Put(kNoArrow, false), Cleared(kStartMeasure, kStartLines)},
    {"keypad 0", Qt::Key_0, true, Moved(7), Moved(6)},

    // No operation: the main keyboard's digits, plus and slash, the left and right arrows.
    {"main 0", Qt::Key_0, false, kUnchanged, kUnchanged},
    {"main 1", Qt::Key_1, false, kUnchanged, kUnchanged},
    {"main 2", Qt::Key_2, false, kUnchanged, kUnchanged},
    {"main 3", Qt::Key_3, false, kUnchanged, kUnchanged},
    {"main 4", Qt::Key_4, false, kUnchanged, kUnchanged},
    {"main 5", Qt::Key_5, false, kUnchanged, kUnchanged},
    {"main 6", Qt::Key_6, false, kUnchanged, kUnchanged},
    {"main 7", Qt::Key_7, false, kUnchanged, kUnchanged},
    {"main 8", Qt::Key_8, false, kUnchanged, kUnchanged},
    {"main 9", Qt::Key_9, false, kUnchanged, kUnchanged},
    {"main +", Qt::Key_Plus, false, kUnchanged, kUnchanged},
    {"main /", Qt::Key_Slash, false, kUnchanged, kUnchanged},
    // Left and Right nudge the song, never the measure.
    {"Left", Qt::Key_Left, false, kUnchanged, kUnchanged},
    {"Right", Qt::Key_Right, false, kUnchanged, kUnchanged},
    // The cursor-block keys whose names the keypad borrows with NumLock off: Insert and Clear do
    // nothing, the paging keys show another measure (a committed one shows its line's rows, here
    // empty, with the cursor on row 1). On the measure in progress End and PageDown are inert.
    {"Insert", Qt::Key_Insert, false, kUnchanged, kUnchanged},
    {"Home", Qt::Key_Home, false, Cleared(1, kStartLines), Cleared(1, kStartLines)},
    {"End", Qt::Key_End, false, kUnchanged, kUnchanged},
    {"Page Up", Qt::Key_PageUp, false, Cleared(kStartMeasure - 1, kStartLines),
     Cleared(kStartMeasure - 1, kStartLines)},
    {"Page Down", Qt::Key_PageDown, false, kUnchanged, kUnchanged},
    {"Clear", Qt::Key_Clear, false, kUnchanged, kUnchanged},
    // Play and stop change nothing in the chart (what they do: key_bindings_test.cpp).
    {"keypad *", Qt::Key_Asterisk, true, kUnchanged, kUnchanged},
    {"keypad -", Qt::Key_Minus, true, kUnchanged, kUnchanged},
    {"main *", Qt::Key_Asterisk, false, kUnchanged, kUnchanged},
    {"main -", Qt::Key_Minus, false, kUnchanged, kUnchanged},
    // The rest of the keypad.
    {"keypad decimal", Qt::Key_Period, true, kUnchanged, kUnchanged},
    {"keypad separator", Qt::Key_Comma, true, kUnchanged, kUnchanged},
    {"keypad decimal, NumLock off", Qt::Key_Delete, true, kUnchanged, kUnchanged},
    // The modifiers themselves.
    {"Ctrl", Qt::Key_Control, false, kUnchanged, kUnchanged},
    {"Shift", Qt::Key_Shift, false, kUnchanged, kUnchanged},
    {"Alt", Qt::Key_Alt, false, kUnchanged, kUnchanged},
    {"Meta", Qt::Key_Meta, false, kUnchanged, kUnchanged},
    {"NumLock", Qt::Key_NumLock, false, kUnchanged, kUnchanged},
    {"Escape", Qt::Key_Escape, false, kUnchanged, kUnchanged},
};

TEST(KeyCommands, EveryKeyRunsItsOperationWithAndWithoutCtrl) {
  for (const KeyCase& c : kKeyCases) {
    for (const bool ctrl : {false, true}) {
      SCOPED_TRACE(::testing::Message() << c.what << (ctrl ? " with Ctrl" : ""));
      ChartDocument document(StartChart());
      testing::PressKey(document, KeyFromQt(c.qt_key, c.keypad), {ctrl, false});
      EXPECT_EQ(Observe(document), ctrl ? c.with_ctrl : c.plain);
    }
  }
}

// With NumLock off, or with Shift held, X11 reports each keypad key by its second level, still
// flagged as keypad. The key is the same one by position.
struct KeypadLevels {
  Key key;
  int numlock_on;
  int numlock_off;
};

constexpr KeypadLevels kKeypadLevels[] = {
    {Key::kKeypad0, Qt::Key_0, Qt::Key_Insert}, {Key::kKeypad1, Qt::Key_1, Qt::Key_End},
    {Key::kKeypad2, Qt::Key_2, Qt::Key_Down},   {Key::kKeypad3, Qt::Key_3, Qt::Key_PageDown},
    {Key::kKeypad4, Qt::Key_4, Qt::Key_Left},   {Key::kKeypad5, Qt::Key_5, Qt::Key_Clear},
    {Key::kKeypad6, Qt::Key_6, Qt::Key_Right},  {Key::kKeypad7, Qt::Key_7, Qt::Key_Home},
    {Key::kKeypad8, Qt::Key_8, Qt::Key_Up},     {Key::kKeypad9, Qt::Key_9, Qt::Key_PageUp},
};

TEST(KeyFromQt, KeypadActsByPositionWhateverNumLockSays) {
  for (const KeypadLevels& k : kKeypadLevels) {
    SCOPED_TRACE(k.numlock_on - Qt::Key_0);
    EXPECT_EQ(KeyFromQt(k.numlock_on, true), k.key);
    EXPECT_EQ(KeyFromQt(k.numlock_off, true), k.key);
  }
}

// Playing, opening, the export and the song's form are the window's: nothing for the document,
// on the measure in progress as on a committed one.
TEST(CommandForAction, TheWindowsActionsAskNothingOfTheDocument) {
  MeasureBuffer shown;
  shown.measure_no = kStartMeasure;
  for (const std::int32_t in_progress : {kStartMeasure, kStartMeasure + 1}) {
    for (const Action action : {Action::kPlay, Action::kLoop, Action::kStop, Action::kOpen,
                                Action::kExport, Action::kSongForm, Action::kKeyForm,
                                Action::kOverview, Action::kSpeedDown, Action::kSpeedUp}) {
      SCOPED_TRACE(ActionName(action));
      EXPECT_TRUE(
          std::holds_alternative<std::monostate>(CommandForAction(shown, in_progress, action)));
    }
  }
}

// The nudges ask the document for a song nudge, whatever measure is on show.
TEST(CommandForAction, TheNudgesAskForTheirStepUpOrDown) {
  const struct {
    Action action;
    SongNudge nudge;
  } cases[] = {
      {Action::kOffsetDownMillisecond, {NudgeStep::kOffsetMillisecond, false}},
      {Action::kOffsetUpMillisecond, {NudgeStep::kOffsetMillisecond, true}},
      {Action::kOffsetDownTenMilliseconds, {NudgeStep::kOffsetTenMilliseconds, false}},
      {Action::kOffsetUpTenMilliseconds, {NudgeStep::kOffsetTenMilliseconds, true}},
      {Action::kOffsetDownHalfBeat, {NudgeStep::kOffsetHalfBeat, false}},
      {Action::kOffsetUpHalfBeat, {NudgeStep::kOffsetHalfBeat, true}},
      {Action::kBpmDownHundredth, {NudgeStep::kBpmHundredth, false}},
      {Action::kBpmUpHundredth, {NudgeStep::kBpmHundredth, true}},
      {Action::kBpmDownOne, {NudgeStep::kBpmOne, false}},
      {Action::kBpmUpOne, {NudgeStep::kBpmOne, true}},
  };
  MeasureBuffer shown;
  shown.measure_no = kStartMeasure;
  for (const std::int32_t in_progress : {kStartMeasure, kStartMeasure + 1}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(ActionName(c.action));
      const EditorCommand command = CommandForAction(shown, in_progress, c.action);
      ASSERT_TRUE(std::holds_alternative<SongNudge>(command));
      EXPECT_EQ(std::get<SongNudge>(command), c.nudge);
    }
  }
}

}  // namespace
}  // namespace quillforge
