// The one table of screen coordinates: where the window draws and where it is hit.
//
// All coordinates are client pixels of the main window, origin top left, y downwards. The client
// area, the background picture and the frame bitmap are the same 240 x 238 pixels, so a frame
// position is also a window position. Drawing rectangles exclude their right and bottom edges;
// hit regions compare strictly on all four sides.
#pragma once

#include <array>

#include "model/step_mask.h"

namespace quillforge::layout {

// A drawing rectangle: covers left <= x < right and top <= y < bottom.
struct Rect {
  int left;
  int top;
  int right;
  int bottom;
  constexpr int width() const { return right - left; }
  constexpr int height() const { return bottom - top; }
};

struct Point {
  int x;
  int y;
};

// A hit region: x_low < x < x_high and y_low < y < y_high, strict on every side.
struct HitRegion {
  int x_low;
  int x_high;
  int y_low;
  int y_high;
  constexpr bool Contains(int x, int y) const {
    return x_low < x && x < x_high && y_low < y && y < y_high;
  }
};

// --- Drawing ----------------------------------------------------------------------------------

inline constexpr int kClientWidth = 240;
inline constexpr int kClientHeight = 238;

// The frame bitmap, copied to the window at its origin; the background is drawn into it first.
inline constexpr Rect kFrame{0, 0, kClientWidth, kClientHeight};
inline constexpr Point kFrameOrigin{0, 0};

// The credits picture covers the grid interior exactly, pixel for pixel.
inline constexpr Rect kCreditsSource{0, 0, 140, 194};
inline constexpr Rect kCreditsDestination{13, 36, 153, 230};

// Arrow images are 32 x 32; their opaque pixels lie within 1..30 of the image in both directions.
inline constexpr int kArrowSize = 32;
inline constexpr int kArrowCount = 4;
// The left edge of each arrow column, in image order: left, down, up, right.
inline constexpr std::array<int, kArrowCount> kArrowColumnX{18, 50, 82, 114};

// The top edge of row r (1..16): its arrow images and its cursor line. Rows are 8 pixels apart,
// so the 32-pixel arrows of neighbouring rows overlap.
constexpr int RowTop(int row) { return 74 + 8 * row; }

// Restored from the background after the arrows: the arrows of row 16 reach below the grid.
inline constexpr Rect kBottomStrip{12, 230, 153, 237};

// The cursor line: one pixel high on the top edge of the cursor row, one pixel inside the grid.
inline constexpr int kCursorLeft = 14;
inline constexpr int kCursorRight = 152;
constexpr Rect CursorLine(int row) {
  return {kCursorLeft, RowTop(row), kCursorRight, RowTop(row) + 1};
}

// The top-left corner of the measure label's text cell, inside the black label box.
inline constexpr Point kMeasureLabel{177, 211};

// --- Hit regions ------------------------------------------------------------------------------

inline constexpr HitRegion kDragStrip{1, 237, 1, 31};     // left press, both modes
inline constexpr HitRegion kNewButton{158, 233, 39, 59};   // left press, grid mode
inline constexpr HitRegion kSaveButton{158, 233, 71, 91};  // left press, grid mode
inline constexpr HitRegion kStepGrid{13, 153, 36, 230};    // right press, both modes

}  // namespace quillforge::layout
