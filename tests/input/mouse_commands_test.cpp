// The command of a press at each boundary of the painted regions, in both display modes.
#include "input/mouse_commands.h"

#include <gtest/gtest.h>

namespace quillforge {
namespace {

struct LeftCase {
  int x, y;
  LeftCommand grid;     // the step grid is shown
  LeftCommand credits;  // the credits picture is shown
};

constexpr LeftCommand kMove = LeftCommand::kMoveWindow;
constexpr LeftCommand kNew = LeftCommand::kNewChart;
constexpr LeftCommand kSave = LeftCommand::kSaveChart;
constexpr LeftCommand kNothing = LeftCommand::kNothing;

constexpr LeftCase kLeftCases[] = {
    // The drag strip, x 2..236, y 2..30, works in both modes.
    {2, 2, kMove, kMove},
    {236, 30, kMove, kMove},
    {1, 10, kNothing, kNothing},
    {237, 10, kNothing, kNothing},
    {100, 1, kNothing, kNothing},
    {100, 31, kNothing, kNothing},
    // The "new" button, x 159..232, y 40..58, only while the grid is shown.
    {159, 40, kNew, kNothing},
    {232, 58, kNew, kNothing},
    {158, 40, kNothing, kNothing},
    {233, 40, kNothing, kNothing},
    {159, 39, kNothing, kNothing},
    {159, 59, kNothing, kNothing},
    // The "save" button, x 159..232, y 72..90, only while the grid is shown.
    {159, 72, kSave, kNothing},
    {232, 90, kSave, kNothing},
    {158, 72, kNothing, kNothing},
    {233, 72, kNothing, kNothing},
    {159, 71, kNothing, kNothing},
    {159, 91, kNothing, kNothing},
    // Between the regions, on the grid, and off the window.
    {200, 35, kNothing, kNothing},
    {200, 65, kNothing, kNothing},
    {80, 150, kNothing, kNothing},
    {-1, -1, kNothing, kNothing},
};

TEST(MouseCommands, LeftPressAtEachBoundaryInBothModes) {
  for (const LeftCase& c : kLeftCases) {
    SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ")");
    EXPECT_EQ(LeftPressCommand(c.x, c.y, false), c.grid);
    EXPECT_EQ(LeftPressCommand(c.x, c.y, true), c.credits);
  }
}

struct RightCase {
  int x, y;
  RightCommand command;
};

constexpr RightCommand kToggle = RightCommand::kToggleCredits;
constexpr RightCommand kQuit = RightCommand::kAskToQuit;

// The step grid, x 14..152, y 37..229, is one pixel inside the credits picture at left and top.
// A right press anywhere else asks to quit, on the painted buttons and the drag strip too.
constexpr RightCase kRightCases[] = {
    {14, 37, kToggle}, {152, 229, kToggle}, {14, 100, kToggle}, {100, 37, kToggle},
    {13, 100, kQuit},  {153, 100, kQuit},   {100, 36, kQuit},   {100, 230, kQuit},
    {159, 40, kQuit},  {200, 80, kQuit},    {2, 2, kQuit},      {-1, -1, kQuit},
};

TEST(MouseCommands, RightPressTogglesOnTheStepGridAndAsksToQuitElsewhere) {
  for (const RightCase& c : kRightCases) {
    SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ")");
    EXPECT_EQ(RightPressCommand(c.x, c.y), c.command);
  }
}

}  // namespace
}  // namespace quillforge
