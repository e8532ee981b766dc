// The command of a mouse press, decided by the painted regions of the window.
#include "input/mouse_commands.h"

#include "geometry/layout.h"

namespace quillforge {

LeftCommand LeftPressCommand(int x, int y, bool credits_shown) {
  // The drag strip comes before the credits test, so the window moves in both modes.
  if (layout::kDragStrip.Contains(x, y)) return LeftCommand::kMoveWindow;
  if (credits_shown) return LeftCommand::kNothing;
  if (layout::kNewButton.Contains(x, y)) return LeftCommand::kNewChart;
  if (layout::kSaveButton.Contains(x, y)) return LeftCommand::kSaveChart;
  return LeftCommand::kNothing;
}

RightCommand RightPressCommand(int x, int y) {
  return layout::kStepGrid.Contains(x, y) ? RightCommand::kToggleCredits : RightCommand::kAskToQuit;
}

}  // namespace quillforge
