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

// --- Pictures: where the painted elements lie -------------------------------------------------
//
// The pictures' elements are described by inclusive pixel bounds; PixelBox turns such bounds into
// a drawing rectangle. The generator paints with these rectangles and the picture tests check them.
namespace quillforge::layout {

constexpr Rect PixelBox(int first_x, int first_y, int last_x, int last_y) {
  return {first_x, first_y, last_x + 1, last_y + 1};
}

constexpr Rect Shifted(Rect r, int dx, int dy) {
  return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

namespace background {

// The raised window edge: the first row and column are light, the last row and column dark.
inline constexpr int kLightEdgeRow = 0;
inline constexpr int kLightEdgeColumn = 0;
inline constexpr int kDarkEdgeRow = kClientHeight - 1;
inline constexpr int kDarkEdgeColumn = kClientWidth - 1;

// The product name in white line lettering, inside the drag strip.
inline constexpr Rect kLogo = PixelBox(87, 8, 230, 32);

// The sunken frame around the step grid: dark above and left, light below and right.
inline constexpr Rect kFrameDarkTop = PixelBox(12, 35, 153, 35);
inline constexpr Rect kFrameDarkLeft = PixelBox(12, 35, 12, 230);
inline constexpr Rect kFrameLightBottom = PixelBox(13, 230, 153, 230);
inline constexpr Rect kFrameLightRight = PixelBox(153, 36, 153, 230);

inline constexpr Rect kGridInterior = PixelBox(13, 36, 152, 229);

// The dark red header with one outlined arrow above each arrow column, in image order.
inline constexpr Rect kArrowHeader = PixelBox(13, 36, 152, 82);
inline constexpr std::array<Rect, kArrowCount> kHeaderArrows{
    PixelBox(22, 50, 48, 77), PixelBox(53, 50, 80, 77), PixelBox(85, 50, 112, 77),
    PixelBox(117, 50, 143, 77)};

// Light one-pixel lines above the first beat and below the fourth.
inline constexpr Rect kTopSeparator = PixelBox(13, 83, 152, 83);
inline constexpr Rect kBottomSeparator = PixelBox(13, 211, 152, 211);

// Each beat is 32 pixel rows: 16 tinted red, then 16 tinted blue. A beat's band starts one pixel
// below the top of the beat's first row, so the first band shares its top row with the separator.
inline constexpr int kBeatCount = 4;
inline constexpr int kBeatHeight = 32;
inline constexpr int kHalfBeatHeight = kBeatHeight / 2;
inline constexpr int kFirstBeatTop = kTopSeparator.top;
constexpr Rect BeatRedHalf(int beat) {
  const int top = kFirstBeatTop + kBeatHeight * (beat - 1);
  return {kGridInterior.left, top, kGridInterior.right, top + kHalfBeatHeight};
}
constexpr Rect BeatBlueHalf(int beat) {
  const Rect red = BeatRedHalf(beat);
  return {red.left, red.bottom, red.right, red.bottom + kHalfBeatHeight};
}

// "1/4" .. "4/4" in small white digits at the top left of each beat's red half.
inline constexpr Rect kFirstBeatLabel = PixelBox(14, 84, 27, 89);
constexpr Rect BeatLabel(int beat) {
  return Shifted(kFirstBeatLabel, 0, kBeatHeight * (beat - 1));
}

inline constexpr Rect kFootStrip = PixelBox(13, 212, 152, 229);

// Black pill buttons with white lettering; the hit regions are these boxes less their last pixel
// column and row.
inline constexpr Rect kNewButtonBox = PixelBox(159, 40, 233, 59);
inline constexpr Rect kNewLettering = PixelBox(180, 43, 213, 55);
inline constexpr Rect kSaveButtonBox = PixelBox(159, 72, 233, 91);
inline constexpr Rect kSaveLettering = PixelBox(177, 75, 216, 87);

// The measure label is written white on black inside this box, so the box must stay solid black
// where the label's text cell can fall.
inline constexpr Rect kLabelBox = PixelBox(159, 207, 233, 226);
inline constexpr Rect kLabelBoxSolid = PixelBox(161, 208, 229, 222);

}  // namespace background

namespace credits {

inline constexpr int kWidth = kCreditsSource.width();
inline constexpr int kHeight = kCreditsSource.height();

// The credits picture covers the grid interior, so its pixel (x, y) shows at the frame's
// (x + kOffsetX, y + kOffsetY).
inline constexpr int kOffsetX = kCreditsDestination.left;
inline constexpr int kOffsetY = kCreditsDestination.top;

// Grey copies of the header arrows, placed so that they land on them in credits mode.
constexpr Rect ArrowBox(int index) {
  return Shifted(background::kHeaderArrows[index], -kOffsetX, -kOffsetY);
}
inline constexpr Rect kArrowSpan = PixelBox(9, 14, 130, 41);

inline constexpr Rect kProductName = PixelBox(10, 51, 129, 63);
inline constexpr Rect kVersionLine = PixelBox(10, 66, 129, 78);
inline constexpr Rect kMakerLine = PixelBox(10, 83, 129, 91);
// Three lines of small letters, the first at the top of the box and the last at its bottom.
inline constexpr Rect kContributors = PixelBox(6, 109, 133, 132);
inline constexpr int kContributorLineCount = 3;
inline constexpr Rect kProducerLine = PixelBox(11, 181, 125, 188);

}  // namespace credits

namespace arrow_image {

// Opaque pixels of an arrow image lie within these bounds, in both directions.
inline constexpr int kFirstInk = 1;
inline constexpr int kLastInk = kArrowSize - 2;
inline constexpr Rect kInkBox = PixelBox(kFirstInk, kFirstInk, kLastInk, kLastInk);
inline constexpr int kStripWidth = kArrowSize * kArrowCount;

}  // namespace arrow_image

namespace icon {

inline constexpr int kSize = 32;

}  // namespace icon

static_assert(background::kGridInterior.left == kCreditsDestination.left &&
              background::kGridInterior.right == kCreditsDestination.right &&
              background::kGridInterior.top == kCreditsDestination.top &&
              background::kGridInterior.bottom == kCreditsDestination.bottom);
static_assert(credits::ArrowBox(0).left == credits::kArrowSpan.left &&
              credits::ArrowBox(kArrowCount - 1).right == credits::kArrowSpan.right &&
              credits::ArrowBox(0).top == credits::kArrowSpan.top &&
              credits::ArrowBox(0).bottom == credits::kArrowSpan.bottom);
static_assert(background::BeatBlueHalf(background::kBeatCount).bottom ==
              background::kBottomSeparator.top);
// The strip restored under row 16 starts on the grid's light lower border line and covers every
// pixel that row 16's arrows paint from there down.
static_assert(kBottomStrip.top == background::kFrameLightBottom.top &&
              kBottomStrip.bottom > RowTop(kLastRow) + arrow_image::kLastInk &&
              kBottomStrip.left <= kArrowColumnX.front() + arrow_image::kFirstInk &&
              kBottomStrip.right > kArrowColumnX.back() + arrow_image::kLastInk);

}  // namespace quillforge::layout
