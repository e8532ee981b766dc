// The painted buttons, the credits, the drag strip and the quit box, clicked for real.
#include <QFile>

#include "tests/e2e/e2e_fixture.h"

namespace quillforge::e2e {
namespace {

// X numbers the mouse buttons 1 for left and 3 for right; Click presses 1 unless told otherwise.
constexpr int kRightButton = 3;

using MouseTest = EditorTest;

// QImage's == also compares the pixel formats, so the picture is brought to RGB32 before it is
// held against a screenshot.
QImage Credits() {
  return QImage(":/assets/credits.png").convertToFormat(QImage::Format_RGB32);
}

// The grid interior of a screenshot, where the credits picture goes.
QImage GridInterior(const QImage& window) {
  const layout::Rect& area = layout::kCreditsDestination;
  return window.copy(area.left, area.top, area.width(), area.height());
}

// Both passes run in one editor, so the second starts from the chart the first one kept. Each
// saves under its answer's name, Escape.txt and Return.txt, so neither reads the other's file.
TEST_F(MouseTest, NewEmptiesTheChartOnEnterAndKeepsItOnEsc) {
  struct Case {
    const char* answer;
    const char* saved;
  };
  // Esc first, so that Enter afterwards has a longer chart to empty.
  for (const Case& c :
       {Case{"Escape", "#001:1000\r\n#002:0000\r\n"}, Case{"Return", "#001:0000\r\n"}}) {
    SCOPED_TRACE(c.answer);
    editor_->Keys({"KP_Left", "Return"});
    editor_->Click(CentreX(layout::kNewButton), CentreY(layout::kNewButton));
    ASSERT_FALSE(editor_->WaitForDialog().empty());
    editor_->Keys({c.answer});
    WaitForNoDialog();
    SaveAs(std::string(c.answer) + ".txt");
    EXPECT_EQ(Read(PathOf(std::string(c.answer) + ".txt")), c.saved);
  }
}

TEST_F(MouseTest, ARightClickInTheGridShowsTheCreditsAndASecondHidesThem) {
  const int x = CentreX(layout::kStepGrid), y = CentreY(layout::kStepGrid);
  editor_->Click(x, y, kRightButton);
  // The probe point is in window coordinates, so the destination's corner is subtracted to find
  // the same point in the picture. Waiting for this one pixel gives the repaint time before the
  // whole grid is compared.
  ASSERT_TRUE(
      editor_->WaitForPixel(layout::kCursorLeft, layout::RowTop(1),
                            Credits().pixel(layout::kCursorLeft - layout::kCreditsDestination.left,
                                            layout::RowTop(1) - layout::kCreditsDestination.top)));
  EXPECT_EQ(GridInterior(editor_->Grab()), Credits());

  editor_->Click(x, y, kRightButton);
  // With the credits gone, the red cursor line shows again at the same point on row 1.
  EXPECT_TRUE(editor_->WaitForPixel(layout::kCursorLeft, layout::RowTop(1), qRgb(255, 0, 0)));
}

TEST_F(MouseTest, ADoubleRightClickInTheGridTogglesOnce) {
  // Sent straight through xdotool, because Click would space the two presses too far apart to make
  // a double click.
  display_->Xdotool({"mousemove", "--window", editor_->window_id(),
                     std::to_string(CentreX(layout::kStepGrid)),
                     std::to_string(CentreY(layout::kStepGrid)), "click", "--repeat", "2",
                     "--delay", "40", std::to_string(kRightButton)});
  // A fixed pause, not a wait for a pixel: such a wait could succeed after the first press, before
  // a wrong second toggle had hidden the credits.
  usleep(300'000);
  EXPECT_EQ(GridInterior(editor_->Grab()), Credits());
}

TEST_F(MouseTest, TheQuitBoxAnsweredWithEnterEndsTheProgramWithExitCodeZero) {
  editor_->Click(layout::kSaveButton.x_low + 10, layout::kStepGrid.y_high - 10, kRightButton);
  const std::string box = editor_->WaitForDialog();
  ASSERT_FALSE(box.empty());
  EXPECT_EQ(editor_->WindowName(box), "警告");
  editor_->Keys({"Return"});
  EXPECT_EQ(editor_->process().WaitForExit(std::chrono::seconds(5)), 0);
}

// Drags the top strip by (dx, dy) with the real mouse and returns how far the window moved.
void DragBy(const XDisplay& display, EditorWindow& editor, int dx, int dy, int& moved_x,
            int& moved_y) {
  int x0 = 0, y0 = 0;
  editor.Origin(x0, y0);
  display.Xdotool({"mousemove", "--window", editor.window_id(), "100", "15", "mousedown", "1"});
  for (int step = 1; step <= 4; ++step) {
    // The moves use screen coordinates counted from the starting corner, since the window travels
    // with the pointer. For dx = 60 the pointer goes to x0 + 115, 130, 145 and 160; multiplying
    // before dividing makes the last step land on the full distance.
    display.Xdotool({"mousemove", std::to_string(x0 + 100 + dx * step / 4),
                     std::to_string(y0 + 15 + dy * step / 4)});
    usleep(50'000);
  }
  display.Xdotool({"mouseup", "1"});
  usleep(200'000);
  int x1 = 0, y1 = 0;
  editor.Origin(x1, y1);
  moved_x = x1 - x0;
  moved_y = y1 - y0;
}

TEST_F(MouseTest, DraggingTheTopStripMovesTheWindowWithoutAWindowManager) {
  int dx = 0, dy = 0;
  DragBy(*display_, *editor_, 60, 40, dx, dy);
  EXPECT_EQ(dx, 60);
  EXPECT_EQ(dy, 40);
}

class WindowManagerTest : public EditorTest {
 protected:
  // GoogleTest runs this once before the suite's first test, so the display's setup is shared by
  // the suite and this one needs its own class.
  static void SetUpTestSuite() { StartDisplay(true); }
};

TEST_F(WindowManagerTest, DraggingTheTopStripMovesTheWindowUnderOpenbox) {
  int dx = 0, dy = 0;
  DragBy(*display_, *editor_, 60, 40, dx, dy);
  EXPECT_EQ(dx, 60);
  EXPECT_EQ(dy, 40);
}

}  // namespace
}  // namespace quillforge::e2e
