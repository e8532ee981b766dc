// What the X server shows of a measure: arrows at their columns, the cursor line, the label,
// and the grid's bottom border unbroken under the arrows of row 16.
#include "tests/e2e/e2e_fixture.h"

namespace quillforge::e2e {
namespace {

constexpr QRgb kRed = qRgb(255, 0, 0);
constexpr QRgb kBlack = qRgb(0, 0, 0);

QImage Asset(const char* name) {
  return QImage(name);
}

// True when every opaque pixel of arrow image `index` shows at (x, y) of the window, except on
// the rows in `skip_y` (drawn over later) and from `clip_y` down (restored by the bottom strip).
bool ArrowShows(const QImage& window, int index, int x, int y, int skip_y, int clip_y) {
  static const QImage arrows = Asset(":/assets/arrows.png").convertToFormat(QImage::Format_ARGB32);
  for (int dy = 0; dy < layout::kArrowSize; ++dy) {
    if (y + dy == skip_y || y + dy >= clip_y) continue;
    for (int dx = 0; dx < layout::kArrowSize; ++dx) {
      const QRgb pixel = arrows.pixel(index * layout::kArrowSize + dx, dy);
      if (qAlpha(pixel) == 0) continue;
      if ((window.pixel(x + dx, y + dy) & 0xFFFFFF) != (pixel & 0xFFFFFF)) return false;
    }
  }
  return true;
}

using ScreenTest = EditorTest;

TEST_F(ScreenTest, AMeasureShowsPixelForPixelWhereTheLayoutPutsIt) {
  // Up on row 1; then to row 15 with keypad 0, to row 16 with Ctrl, and left on row 16.
  editor_->Keys(
      {"KP_Up", "KP_Insert", "KP_Insert", "KP_Insert", "KP_Insert", "KP_Insert", "KP_Insert"});
  display_->Xdotool({"keydown", "ctrl", "key", "KP_Insert", "keyup", "ctrl"});
  editor_->Keys({"KP_Left"});
  const int cursor_y = layout::RowTop(16);
  QImage window;
  for (int tries = 0; tries < 100; ++tries) {  // until the last key has been drawn
    window = editor_->Grab();
    if (ArrowShows(window, 0, layout::kArrowColumnX[0], layout::RowTop(16), cursor_y,
                   layout::kBottomStrip.top)) {
      break;
    }
    usleep(20'000);
  }
  const QImage background = Asset(":/assets/background.png").convertToFormat(QImage::Format_RGB32);

  // The cursor line: x 14..151 on row 16's top edge, and not a pixel beyond.
  for (int x = layout::kCursorLeft; x < layout::kCursorRight; ++x) {
    EXPECT_EQ(window.pixel(x, cursor_y), kRed) << x;
  }
  EXPECT_NE(window.pixel(layout::kCursorLeft - 1, cursor_y), kRed);
  EXPECT_NE(window.pixel(layout::kCursorRight, cursor_y), kRed);

  // Up on row 1 in the up column, left on row 16 in the left column.
  EXPECT_TRUE(ArrowShows(window, 2, layout::kArrowColumnX[2], layout::RowTop(1), -1, 9999));
  EXPECT_TRUE(ArrowShows(window, 0, layout::kArrowColumnX[0], layout::RowTop(16), cursor_y,
                         layout::kBottomStrip.top));

  // The bottom border and frame below the grid are the background's, arrows or not.
  const layout::Rect& strip = layout::kBottomStrip;
  EXPECT_EQ(window.copy(strip.left, strip.top, strip.width(), strip.height()),
            background.copy(strip.left, strip.top, strip.width(), strip.height()));

  // The label "mes.1": white glyphs on the black cell inside the black label box.
  bool white = false;
  for (int x = layout::kMeasureLabel.x; x < layout::kMeasureLabel.x + 30; ++x) {
    for (int y = layout::kMeasureLabel.y; y < layout::kMeasureLabel.y + 12; ++y) {
      const QRgb pixel = window.pixel(x, y);
      white |= pixel == qRgb(255, 255, 255);
      EXPECT_EQ(qRed(pixel), qBlue(pixel)) << "label pixels are grey levels only";
    }
  }
  EXPECT_TRUE(white);
  EXPECT_EQ(window.pixel(layout::kMeasureLabel.x - 1, layout::kMeasureLabel.y), kBlack);
}

}  // namespace
}  // namespace quillforge::e2e
