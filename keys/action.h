// The editor's actions, what a key runs: each with its stable name and whether it stops a play.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace quillforge {

// A step action places its arrows on the cursor row and moves the cursor to the next
// eighth-note row; its next-row form moves it to the very next row instead.
enum class Action : std::uint8_t {
  kStepLeft,
  kStepDown,
  kStepUp,
  kStepRight,
  kStepLeftUp,
  kStepUpRight,
  kStepLeftDown,
  kStepDownRight,
  kStepLeftRight,
  kStepDownUp,
  kStepLeftNextRow,
  kStepDownNextRow,
  kStepUpNextRow,
  kStepRightNextRow,
  kStepLeftUpNextRow,
  kStepUpRightNextRow,
  kStepLeftDownNextRow,
  kStepDownRightNextRow,
  kStepLeftRightNextRow,
  kStepDownUpNextRow,
  kEmptyRow,  // the cursor stays
  kNextEighthRow,
  kNextRow,
  kPreviousEighthRow,
  kPreviousRow,
  kEmptyMeasure,  // the cursor goes to row 1
  kCommit,        // on a committed measure: show the next one
  kTakeBack,      // on a committed measure: only return to the measure in progress
  kPlay,          // the measure on screen, after a measure of lead-in
  kLoop,          // the same, again and again until stopped
  kStop,
  kPreviousMeasure,
  kNextMeasure,
  kFirstMeasure,
  kLastMeasure,  // the measure in progress
  kUndo,
  kRedo,
  kOpen,
  kExport,
  kSongForm,
  kKeyForm,
  kOverview,  // opens and closes the overview window beside the editor
  // The song's offset and BPM, nudged by a step up or down: a song change, never the chart's.
  kOffsetDownMillisecond,
  kOffsetUpMillisecond,
  kOffsetDownTenMilliseconds,
  kOffsetUpTenMilliseconds,
  kOffsetDownHalfBeat,  // beat 0 half a beat later in the music
  kOffsetUpHalfBeat,
  kBpmDownHundredth,
  kBpmUpHundredth,
  kBpmDownOne,
  kBpmUpOne,
  // The play's speed a step of 10 % slower, faster, from 50 % to 100 %: a play setting, not a
  // change of the song or the chart.
  kSpeedDown,
  kSpeedUp,
};

// Every action, in the order above.
std::span<const Action> AllActions();

// The action's name: lower case words joined by hyphens ("step-up-next-row"). Names never
// change, so that whatever names an action keeps naming the same one.
std::string_view ActionName(Action action);
// The action of that name, exactly as ActionName spells it; nothing for any other text.
std::optional<Action> ActionNamed(std::string_view name);

// Whether a play stops before the action: it changes the chart, moves the cursor or the view,
// opens a chart, undoes or redoes. Playing, stopping, the export, the song's and the keys' forms,
// the overview, the nudges of the song and the speed leave a play going.
bool StopsPlayback(Action action);

}  // namespace quillforge
