// The table of actions: each one's name and whether it stops a play.
#include "keys/action.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace quillforge {
namespace {

// Keeps each action's name and its effect on a running play in one constant table and answers the
// lookups from it. A row stands at the index of its enum value, so a lookup by action indexes the
// table directly, while a lookup by name scans it. A compile-time check ties the table to the
// enum, and the list of all actions is derived from the same rows. All of it is constant data, so
// the functions need no set-up and what they return stays valid while the program runs.
struct ActionRow {
  Action action;
  std::string_view name;
  bool stops_playback;
};

// The two flags have names so that the last column of a row reads as words.
constexpr bool kStops = true;
constexpr bool kLeavesPlaying = false;

// One row per action, in the order of the enum.
constexpr ActionRow kActionRows[] = {
    {Action::kStepLeft, "step-left", kStops},
    {Action::kStepDown, "step-down", kStops},
    {Action::kStepUp, "step-up", kStops},
    {Action::kStepRight, "step-right", kStops},
    {Action::kStepLeftUp, "step-left-up", kStops},
    {Action::kStepUpRight, "step-up-right", kStops},
    {Action::kStepLeftDown, "step-left-down", kStops},
    {Action::kStepDownRight, "step-down-right", kStops},
    {Action::kStepLeftRight, "step-left-right", kStops},
    {Action::kStepDownUp, "step-down-up", kStops},
    {Action::kStepLeftNextRow, "step-left-next-row", kStops},
    {Action::kStepDownNextRow, "step-down-next-row", kStops},
    {Action::kStepUpNextRow, "step-up-next-row", kStops},
    {Action::kStepRightNextRow, "step-right-next-row", kStops},
    {Action::kStepLeftUpNextRow, "step-left-up-next-row", kStops},
    {Action::kStepUpRightNextRow, "step-up-right-next-row", kStops},
    {Action::kStepLeftDownNextRow, "step-left-down-next-row", kStops},
    {Action::kStepDownRightNextRow, "step-down-right-next-row", kStops},
    {Action::kStepLeftRightNextRow, "step-left-right-next-row", kStops},
    {Action::kStepDownUpNextRow, "step-down-up-next-row", kStops},
    {Action::kEmptyRow, "empty-row", kStops},
    {Action::kNextEighthRow, "next-eighth-row", kStops},
    {Action::kNextRow, "next-row", kStops},
    {Action::kPreviousEighthRow, "previous-eighth-row", kStops},
    {Action::kPreviousRow, "previous-row", kStops},
    {Action::kEmptyMeasure, "empty-measure", kStops},
    {Action::kCommit, "commit", kStops},
    {Action::kTakeBack, "take-back", kStops},
    {Action::kPlay, "play", kLeavesPlaying},
    {Action::kLoop, "loop", kLeavesPlaying},
    {Action::kStop, "stop", kLeavesPlaying},
    {Action::kPreviousMeasure, "previous-measure", kStops},
    {Action::kNextMeasure, "next-measure", kStops},
    {Action::kFirstMeasure, "first-measure", kStops},
    {Action::kLastMeasure, "last-measure", kStops},
    {Action::kUndo, "undo", kStops},
    {Action::kRedo, "redo", kStops},
    {Action::kOpen, "open", kStops},
    {Action::kExport, "export", kLeavesPlaying},
    {Action::kSongForm, "song-form", kLeavesPlaying},
    {Action::kKeyForm, "key-form", kLeavesPlaying},
    {Action::kOverview, "overview", kLeavesPlaying},
    // A loop plays the nudged song from its next pass.
    {Action::kOffsetDownMillisecond, "offset-down-millisecond", kLeavesPlaying},
    {Action::kOffsetUpMillisecond, "offset-up-millisecond", kLeavesPlaying},
    {Action::kOffsetDownTenMilliseconds, "offset-down-ten-milliseconds", kLeavesPlaying},
    {Action::kOffsetUpTenMilliseconds, "offset-up-ten-milliseconds", kLeavesPlaying},
    {Action::kOffsetDownHalfBeat, "offset-down-half-beat", kLeavesPlaying},
    {Action::kOffsetUpHalfBeat, "offset-up-half-beat", kLeavesPlaying},
    {Action::kBpmDownHundredth, "bpm-down-hundredth", kLeavesPlaying},
    {Action::kBpmUpHundredth, "bpm-up-hundredth", kLeavesPlaying},
    {Action::kBpmDownOne, "bpm-down-one", kLeavesPlaying},
    {Action::kBpmUpOne, "bpm-up-one", kLeavesPlaying},
    // A loop takes the new speed from its next pass.
    {Action::kSpeedDown, "speed-down", kLeavesPlaying},
    {Action::kSpeedUp, "speed-up", kLeavesPlaying},
};

constexpr std::size_t kActionCount = std::size(kActionRows);

// The loop checks that row i holds the action of value i, the return that the table ends at the
// last action. A row left out in the middle shifts the ones after it and fails in the loop; rows
// missing at the end pass the loop and fail at the return.
constexpr bool RowsFollowTheEnum() {
  for (std::size_t i = 0; i < kActionCount; ++i) {
    if (static_cast<std::size_t>(kActionRows[i].action) != i) return false;
  }
  // kSpeedUp stands for the end of the enum. An action added after it must take its place here, or
  // the check passes without a row for the new one and RowOf reads past the table.
  return static_cast<std::size_t>(Action::kSpeedUp) + 1 == kActionCount;
}
static_assert(RowsFollowTheEnum(), "one row per action, in the order of the enum, up to its last");

constexpr std::array<Action, kActionCount> kAllActions = [] {
  std::array<Action, kActionCount> actions{};
  for (std::size_t i = 0; i < kActionCount; ++i) actions[i] = kActionRows[i].action;
  return actions;
}();

// Has no range check: the action must be one of the enumerators. kPlay, for example, has the value
// 28 and its row is kActionRows[28].
const ActionRow& RowOf(Action action) {
  return kActionRows[static_cast<std::size_t>(action)];
}

}  // namespace

std::span<const Action> AllActions() {
  return kAllActions;
}

std::string_view ActionName(Action action) {
  return RowOf(action).name;
}

// Compares letter for letter, so "step-left" is found and "Step-Left" is not.
std::optional<Action> ActionNamed(std::string_view name) {
  const auto* row = std::find_if(std::begin(kActionRows), std::end(kActionRows),
                                 [name](const ActionRow& r) { return r.name == name; });
  if (row == std::end(kActionRows)) return std::nullopt;
  return row->action;
}

// Only reports the flag; stopping the play is left to the caller.
bool StopsPlayback(Action action) {
  return RowOf(action).stops_playback;
}

}  // namespace quillforge
