// The hit regions at their boundaries, and how they line up with the painted elements.
#include <gtest/gtest.h>

#include "geometry/layout.h"

namespace quillforge::layout {
namespace {

struct Probe {
  const char* region_name;
  HitRegion region;
  int x;
  int y;
  bool inside;
};

// Strict comparisons on every side: the first and last covered pixel against the first pixel
// outside, on each of the four sides of each region.
const Probe kProbes[] = {
    {"new", kNewButton, 158, 50, false},   {"new", kNewButton, 159, 50, true},
    {"new", kNewButton, 232, 50, true},    {"new", kNewButton, 233, 50, false},
    {"new", kNewButton, 200, 39, false},   {"new", kNewButton, 200, 40, true},
    {"new", kNewButton, 200, 58, true},    {"new", kNewButton, 200, 59, false},
    {"save", kSaveButton, 158, 80, false}, {"save", kSaveButton, 159, 80, true},
    {"save", kSaveButton, 232, 80, true},  {"save", kSaveButton, 233, 80, false},
    {"save", kSaveButton, 200, 71, false}, {"save", kSaveButton, 200, 72, true},
    {"save", kSaveButton, 200, 90, true},  {"save", kSaveButton, 200, 91, false},
    {"grid", kStepGrid, 13, 100, false},   {"grid", kStepGrid, 14, 100, true},
    {"grid", kStepGrid, 152, 100, true},   {"grid", kStepGrid, 153, 100, false},
    {"grid", kStepGrid, 100, 36, false},   {"grid", kStepGrid, 100, 37, true},
    {"grid", kStepGrid, 100, 229, true},   {"grid", kStepGrid, 100, 230, false},
    {"drag", kDragStrip, 1, 10, false},    {"drag", kDragStrip, 2, 10, true},
    {"drag", kDragStrip, 236, 10, true},   {"drag", kDragStrip, 237, 10, false},
    {"drag", kDragStrip, 100, 1, false},   {"drag", kDragStrip, 100, 2, true},
    {"drag", kDragStrip, 100, 30, true},   {"drag", kDragStrip, 100, 31, false},
};

TEST(HitRegions, BoundaryCases) {
  for (const Probe& p : kProbes) {
    EXPECT_EQ(p.region.Contains(p.x, p.y), p.inside)
        << p.region_name << " at " << p.x << "," << p.y;
  }
}

// The gaps between the drag strip and the "new" button and between the two buttons belong to no
// region, and no pixel of the window belongs to two.
TEST(HitRegions, DoNotOverlapAndLeaveTheGapsFree) {
  const HitRegion regions[] = {kDragStrip, kNewButton, kSaveButton, kStepGrid};
  for (int y = 0; y < kClientHeight; ++y) {
    for (int x = 0; x < kClientWidth; ++x) {
      int hits = 0;
      for (const HitRegion& r : regions) hits += r.Contains(x, y) ? 1 : 0;
      EXPECT_LE(hits, 1) << x << "," << y;
    }
  }
  for (int y = 31; y <= 39; ++y)
    EXPECT_FALSE(kDragStrip.Contains(200, y) || kNewButton.Contains(200, y));
  for (int y = 59; y <= 71; ++y)
    EXPECT_FALSE(kNewButton.Contains(200, y) || kSaveButton.Contains(200, y));
}

// A button's hit region is its painted box less the last pixel column and row; the step grid is the
// grid interior less its first column and row.
TEST(HitRegions, LineUpWithThePaintedElements) {
  struct Pair {
    const char* name;
    HitRegion region;
    Rect covered;
  };
  namespace bg = background;
  const Pair pairs[] = {
      {"new",
       kNewButton,
       {bg::kNewButtonBox.left, bg::kNewButtonBox.top, bg::kNewButtonBox.right - 1,
        bg::kNewButtonBox.bottom - 1}},
      {"save",
       kSaveButton,
       {bg::kSaveButtonBox.left, bg::kSaveButtonBox.top, bg::kSaveButtonBox.right - 1,
        bg::kSaveButtonBox.bottom - 1}},
      {"grid",
       kStepGrid,
       {bg::kGridInterior.left + 1, bg::kGridInterior.top + 1, bg::kGridInterior.right,
        bg::kGridInterior.bottom}},
  };
  for (const Pair& p : pairs) {
    EXPECT_EQ(p.region.x_low + 1, p.covered.left) << p.name;
    EXPECT_EQ(p.region.x_high, p.covered.right) << p.name;
    EXPECT_EQ(p.region.y_low + 1, p.covered.top) << p.name;
    EXPECT_EQ(p.region.y_high, p.covered.bottom) << p.name;
  }
  EXPECT_TRUE(kDragStrip.Contains(bg::kLogo.left, bg::kLogo.top));
  const Point label = kMeasureLabel;
  EXPECT_TRUE(bg::kLabelBoxSolid.left <= label.x && label.x < bg::kLabelBoxSolid.right &&
              bg::kLabelBoxSolid.top <= label.y && label.y < bg::kLabelBoxSolid.bottom);
}

}  // namespace
}  // namespace quillforge::layout
