// Every action's name, both ways: the name of each action and the action of each name.
#include "keys/action.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <iterator>
#include <string_view>

namespace quillforge {
namespace {

// One row pairs an action with the exact text expected for it. The row's index counts too: the
// test reads AllActions() at the same index, so the table's order is part of what is checked.
struct NamedAction {
  Action action;
  std::string_view name;
};

// In the order of the enum. A name, once given, never changes.
constexpr NamedAction kNames[] = {
    {Action::kStepLeft, "step-left"},
    {Action::kStepDown, "step-down"},
    {Action::kStepUp, "step-up"},
    {Action::kStepRight, "step-right"},
    {Action::kStepLeftUp, "step-left-up"},
    {Action::kStepUpRight, "step-up-right"},
    {Action::kStepLeftDown, "step-left-down"},
    {Action::kStepDownRight, "step-down-right"},
    {Action::kStepLeftRight, "step-left-right"},
    {Action::kStepDownUp, "step-down-up"},
    {Action::kStepLeftNextRow, "step-left-next-row"},
    {Action::kStepDownNextRow, "step-down-next-row"},
    {Action::kStepUpNextRow, "step-up-next-row"},
    {Action::kStepRightNextRow, "step-right-next-row"},
    {Action::kStepLeftUpNextRow, "step-left-up-next-row"},
    {Action::kStepUpRightNextRow, "step-up-right-next-row"},
    {Action::kStepLeftDownNextRow, "step-left-down-next-row"},
    {Action::kStepDownRightNextRow, "step-down-right-next-row"},
    {Action::kStepLeftRightNextRow, "step-left-right-next-row"},
    {Action::kStepDownUpNextRow, "step-down-up-next-row"},
    {Action::kEmptyRow, "empty-row"},
    {Action::kNextEighthRow, "next-eighth-row"},
    {Action::kNextRow, "next-row"},
    {Action::kPreviousEighthRow, "previous-eighth-row"},
    {Action::kPreviousRow, "previous-row"},
    {Action::kEmptyMeasure, "empty-measure"},
    {Action::kCommit, "commit"},
    {Action::kTakeBack, "take-back"},
    {Action::kPlay, "play"},
    {Action::kLoop, "loop"},
    {Action::kStop, "stop"},
    {Action::kPreviousMeasure, "previous-measure"},
    {Action::kNextMeasure, "next-measure"},
    {Action::kFirstMeasure, "first-measure"},
    {Action::kLastMeasure, "last-measure"},
    {Action::kUndo, "undo"},
    {Action::kRedo, "redo"},
    {Action::kOpen, "open"},
    {Action::kExport, "export"},
    {Action::kSongForm, "song-form"},
    {Action::kKeyForm, "key-form"},
    {Action::kOverview, "overview"},
    {Action::kOffsetDownMillisecond, "offset-down-millisecond"},
    {Action::kOffsetUpMillisecond, "offset-up-millisecond"},
    {Action::kOffsetDownTenMilliseconds, "offset-down-ten-milliseconds"},
    {Action::kOffsetUpTenMilliseconds, "offset-up-ten-milliseconds"},
    {Action::kOffsetDownHalfBeat, "offset-down-half-beat"},
    {Action::kOffsetUpHalfBeat, "offset-up-half-beat"},
    {Action::kBpmDownHundredth, "bpm-down-hundredth"},
    {Action::kBpmUpHundredth, "bpm-up-hundredth"},
    {Action::kBpmDownOne, "bpm-down-one"},
    {Action::kBpmUpOne, "bpm-up-one"},
    {Action::kSpeedDown, "speed-down"},
    {Action::kSpeedUp, "speed-up"},
};

// Each row is checked three ways: the action sits at the row's place in AllActions(), its name is
// the row's text, and that text leads back to the same action. A renamed, swapped or missing entry
// fails under the trace of its expected name.
TEST(ActionNames, EveryActionHasItsNameAndEveryNameFindsItsAction) {
  // The sizes are asserted before the loop because the loop runs over kNames and indexes
  // AllActions(); with a longer table it would read past the end. An action added to AllActions()
  // without a row here stops the test at this line.
  ASSERT_EQ(AllActions().size(), std::size(kNames));
  for (std::size_t i = 0; i < std::size(kNames); ++i) {
    // Taken from AllActions() and not from the row, so that the comparison with the row's action
    // also proves the order.
    const Action action = AllActions()[i];
    SCOPED_TRACE(kNames[i].name);
    EXPECT_EQ(action, kNames[i].action);
    EXPECT_EQ(ActionName(action), kNames[i].name);
    // ActionNamed returns an optional, so this holds only if a value came back and it is this
    // action.
    EXPECT_EQ(ActionNamed(kNames[i].name), action);
  }
}

// Near misses of "step-up" must find nothing: other case, an underscore, a lost hyphen, spaces at
// either end, a trailing hyphen, a bare prefix and a doubled "-next-row". A lookup that trimmed,
// folded case or matched prefixes would fail here.
TEST(ActionNames, OnlyTheExactNameFindsAnAction) {
  for (const std::string_view name :
       {"", "Step-Up", "STEP-UP", "step_up", "stepup", "step-up ", " step-up", "step-up-", "step",
        "none", "step-up-next-row-next-row"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(ActionNamed(name), std::nullopt);
  }
}

}  // namespace
}  // namespace quillforge
