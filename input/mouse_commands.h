// Which command a mouse press on the painted window runs.
#pragma once

namespace quillforge {

enum class LeftCommand { kMoveWindow, kNewChart, kSaveChart, kNothing };
enum class RightCommand { kToggleCredits, kAskToQuit };

// The drag strip works in both modes; the painted buttons only while the grid is shown.
LeftCommand LeftPressCommand(int x, int y, bool credits_shown);
// A right press on the step grid toggles the credits; anywhere else it asks to quit.
RightCommand RightPressCommand(int x, int y);

}  // namespace quillforge
