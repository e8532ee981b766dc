// The command of each action for the document.
#include "input/key_commands.h"

#include <algorithm>
#include <iterator>

#include "model/step_mask.h"

namespace quillforge {
namespace {

// The arrows each step action places; its next-row form moves the cursor to the next row.
struct StepAction {
  // Both forms of a step share one mask and differ only in how far the cursor goes afterwards.
  Action to_next_eighth_row;
  Action to_next_row;
  StepMask mask;
};

// A step action added to the switch in CommandForAction needs a row here too, because PlaceStep
// relies on finding one. An action should stand in one row only, since the search stops at the
// first match.
constexpr StepAction kStepActions[] = {
    {Action::kStepLeft, Action::kStepLeftNextRow, kLeft},
    {Action::kStepDown, Action::kStepDownNextRow, kDown},
    {Action::kStepUp, Action::kStepUpNextRow, kUp},
    {Action::kStepRight, Action::kStepRightNextRow, kRight},
    {Action::kStepLeftUp, Action::kStepLeftUpNextRow, kLeft | kUp},
    {Action::kStepUpRight, Action::kStepUpRightNextRow, kUp | kRight},
    {Action::kStepLeftDown, Action::kStepLeftDownNextRow, kLeft | kDown},
    {Action::kStepDownRight, Action::kStepDownRightNextRow, kDown | kRight},
    {Action::kStepLeftRight, Action::kStepLeftRightNextRow, kLeft | kRight},
    {Action::kStepDownUp, Action::kStepDownUpNextRow, kDown | kUp},
};

// What the measure operation did: a change when the rows differ, else a cursor move or nothing.
EditorCommand FromTo(const MeasureBuffer& before, const MeasureBuffer& after, bool committed) {
  // The steps are compared before the cursor, because an edit carries both cursor rows and so
  // covers a move as well. Placing an arrow where the same arrow already stands leaves the steps
  // equal, and only the cursor move is reported.
  if (before.steps != after.steps) {
    MeasureEdit edit;
    edit.steps_before = PackSteps(before.steps);
    edit.steps_after = PackSteps(after.steps);
    edit.measure_no = before.measure_no;
    edit.cursor_before = static_cast<std::int8_t>(before.cursor_row);
    edit.cursor_after = static_cast<std::int8_t>(after.cursor_row);
    edit.committed = committed;
    return ChartEdit(std::move(edit));
  }
  if (before.cursor_row != after.cursor_row) {
    return CursorMove{static_cast<std::int8_t>(after.cursor_row)};
  }
  return std::monostate{};
}

// Keeps a jump to the measure already on show from becoming a command: kFirstMeasure on measure 1
// gives nothing.
EditorCommand ShowIfOther(const MeasureBuffer& shown, std::int32_t measure_no) {
  if (measure_no == shown.measure_no) return std::monostate{};
  return ShowMeasure{measure_no};
}

// Places the step action's arrows on the cursor row.
EditorCommand PlaceStep(const MeasureBuffer& shown, bool committed, Action action) {
  // For kStepLeftUpNextRow the search stops at the fifth row by its second member, so the mask is
  // kLeft | kUp and the sixteenth flag is true. For kStepLeftUp the same row matches by its first
  // member and the flag is false.
  const auto* step =
      std::find_if(std::begin(kStepActions), std::end(kStepActions), [action](const StepAction& s) {
        return s.to_next_eighth_row == action || s.to_next_row == action;
      });
  // The step is tried on a copy, and FromTo derives the command from the difference. The measure
  // on show stays as it was.
  MeasureBuffer after = shown;
  after.PutStep(step->mask, /*sixteenth=*/action == step->to_next_row);
  return FromTo(shown, after, committed);
}

}  // namespace

// Decides only and changes nothing itself: operations on the rows run on a local copy, and the
// caller gets the outcome as a command.
EditorCommand CommandForAction(const MeasureBuffer& shown, std::int32_t in_progress_no,
                               Action action) {
  // With measure 5 in progress, a shown measure 4 counts as committed and measure 5 does not. The
  // flag travels with each MeasureEdit and also decides what commit, take back and next measure
  // mean.
  const bool committed = shown.measure_no < in_progress_no;
  MeasureBuffer after = shown;
  switch (action) {
    case Action::kStepLeft:
    case Action::kStepDown:
    case Action::kStepUp:
    case Action::kStepRight:
    case Action::kStepLeftUp:
    case Action::kStepUpRight:
    case Action::kStepLeftDown:
    case Action::kStepDownRight:
    case Action::kStepLeftRight:
    case Action::kStepDownUp:
    case Action::kStepLeftNextRow:
    case Action::kStepDownNextRow:
    case Action::kStepUpNextRow:
    case Action::kStepRightNextRow:
    case Action::kStepLeftUpNextRow:
    case Action::kStepUpRightNextRow:
    case Action::kStepLeftDownNextRow:
    case Action::kStepDownRightNextRow:
    case Action::kStepLeftRightNextRow:
    case Action::kStepDownUpNextRow:
      return PlaceStep(shown, committed, action);
    // Goes through PutStep like an arrow step, with an empty mask, so on a row that is already
    // empty at most the cursor moves.
    case Action::kEmptyRow:
      after.PutStep(kNoArrow, /*sixteenth=*/false);
      return FromTo(shown, after, committed);
    // The four cursor actions share one pattern: move the copy's cursor, then compare. If the
    // cursor ends on the row it started from, FromTo gives nothing.
    case Action::kNextEighthRow:
      after.CursorNext8th();
      return FromTo(shown, after, committed);
    case Action::kNextRow:
      after.CursorNext16th();
      return FromTo(shown, after, committed);
    case Action::kPreviousEighthRow:
      after.CursorPrev8th();
      return FromTo(shown, after, committed);
    case Action::kPreviousRow:
      after.CursorPrev16th();
      return FromTo(shown, after, committed);
    // Clearing a measure that has no arrows leaves the steps equal, so it makes no chart edit.
    case Action::kEmptyMeasure:
      after.ClearMeasure();
      return FromTo(shown, after, committed);
    case Action::kCommit:
      // On a committed measure a commit moves on, so a run of measures can be retyped in one go.
      if (committed) return ShowMeasure{shown.measure_no + 1};
      // Only the measure in progress gets here. Its steps are not tested for being empty, so a
      // measure without arrows gives a commit as well.
      return ChartEdit(CommitEdit{PackSteps(shown.steps), shown.measure_no,
                                  static_cast<std::int8_t>(shown.cursor_row)});
    case Action::kTakeBack:
      // Nothing out of sight is taken back: on a committed measure it only returns.
      if (committed) return ShowMeasure{in_progress_no};
      return ChartEdit(TakeBackEdit{PackSteps(shown.steps), nullptr, shown.measure_no,
                                    static_cast<std::int8_t>(shown.cursor_row)});
    case Action::kPreviousMeasure:
      // Measures count from 1, so on the first one there is nothing to go back to.
      return shown.measure_no > 1 ? ShowIfOther(shown, shown.measure_no - 1)
                                  : EditorCommand(std::monostate{});
    case Action::kNextMeasure:
      // The measure in progress is the last that can be shown, so moving on needs a committed one:
      // with 5 in progress, 4 leads to 5 and 5 leads nowhere.
      return committed ? ShowIfOther(shown, shown.measure_no + 1) : EditorCommand(std::monostate{});
    case Action::kFirstMeasure:
      return ShowIfOther(shown, 1);
    case Action::kLastMeasure:
      return ShowIfOther(shown, in_progress_no);
    // Undo and redo are passed on unconditionally, since no edit history is visible from here.
    case Action::kUndo:
      return UndoCommand{};
    case Action::kRedo:
      return RedoCommand{};
    // These are listed one by one instead of under a default label, so a compiler that warns about
    // unhandled enumerators can point out a new action missing from the switch.
    case Action::kPlay:
    case Action::kLoop:
    case Action::kStop:
    case Action::kOpen:
    case Action::kExport:
    case Action::kSongForm:
    case Action::kKeyForm:
    case Action::kOverview:
    case Action::kSpeedDown:
    case Action::kSpeedUp:
      return std::monostate{};
    // In every nudge below, the flag is true for the Up action and false for the Down one. The
    // size is named by the NudgeStep, so no amount is worked out here.
    case Action::kOffsetDownMillisecond:
      return SongNudge{NudgeStep::kOffsetMillisecond, false};
    case Action::kOffsetUpMillisecond:
      return SongNudge{NudgeStep::kOffsetMillisecond, true};
    case Action::kOffsetDownTenMilliseconds:
      return SongNudge{NudgeStep::kOffsetTenMilliseconds, false};
    case Action::kOffsetUpTenMilliseconds:
      return SongNudge{NudgeStep::kOffsetTenMilliseconds, true};
    case Action::kOffsetDownHalfBeat:
      return SongNudge{NudgeStep::kOffsetHalfBeat, false};
    case Action::kOffsetUpHalfBeat:
      return SongNudge{NudgeStep::kOffsetHalfBeat, true};
    case Action::kBpmDownHundredth:
      return SongNudge{NudgeStep::kBpmHundredth, false};
    case Action::kBpmUpHundredth:
      return SongNudge{NudgeStep::kBpmHundredth, true};
    case Action::kBpmDownOne:
      return SongNudge{NudgeStep::kBpmOne, false};
    case Action::kBpmUpOne:
      return SongNudge{NudgeStep::kBpmOne, true};
  }
  // Reached only by a value that matches no case above; such an action asks nothing of the
  // document.
  return std::monostate{};
}

}  // namespace quillforge
