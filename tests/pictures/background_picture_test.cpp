// The background picture holds every painted element where the window's coordinates expect it.
#include <gtest/gtest.h>

#include "geometry/layout.h"
#include "tests/pictures/picture_probe.h"

namespace quillforge::picture_test {
namespace {

namespace bg = layout::background;
using layout::Rect;

// GoogleTest builds a new fixture object for each test, so the picture is loaded again every time
// and no test depends on another having run.
class BackgroundPicture : public ::testing::Test {
 protected:
  QImage image = LoadAsset("background.png");
};

// The other tests read pixels at layout coordinates, which fit the picture only while it has
// exactly this size.
TEST_F(BackgroundPicture, HasTheClientAreaSize) {
  EXPECT_EQ(image.width(), layout::kClientWidth);
  EXPECT_EQ(image.height(), layout::kClientHeight);
}

// The corners belong to both a light and a dark side, so only the runs between them are checked.
TEST_F(BackgroundPicture, WindowEdgeIsRaised) {
  const int w = layout::kClientWidth;
  const int h = layout::kClientHeight;
  // Right and bottom are exclusive, so a row r is written as top r and bottom r + 1, and the run
  // from 1 to w - 1 leaves out the first and last column.
  EXPECT_TRUE(All(image, {1, bg::kLightEdgeRow, w - 1, bg::kLightEdgeRow + 1}, IsLight));
  EXPECT_TRUE(All(image, {bg::kLightEdgeColumn, 1, bg::kLightEdgeColumn + 1, h - 1}, IsLight));
  EXPECT_TRUE(All(image, {1, bg::kDarkEdgeRow, w - 1, bg::kDarkEdgeRow + 1}, IsDark));
  EXPECT_TRUE(All(image, {bg::kDarkEdgeColumn, 1, bg::kDarkEdgeColumn + 1, h - 1}, IsDark));
}

TEST_F(BackgroundPicture, LinesAreLightOrDarkWhereStated) {
  struct Line {
    const char* name;
    Rect where;
    bool light;
  };
  const Line lines[] = {
      {"frame top", bg::kFrameDarkTop, false},
      {"frame left", bg::kFrameDarkLeft, false},
      {"frame bottom", bg::kFrameLightBottom, true},
      {"frame right", bg::kFrameLightRight, true},
      {"top separator", bg::kTopSeparator, true},
      {"bottom separator", bg::kBottomSeparator, true},
  };
  for (const Line& line : lines) {
    // One pixel that fails the chosen test anywhere in the rectangle fails the whole line.
    EXPECT_TRUE(All(image, line.where, line.light ? PixelTest(IsLight) : PixelTest(IsDark)))
        << line.name << " at " << Describe(line.where);
  }
}

// Bands are sampled right of the beat labels and one row inside each half, away from the
// separator that shares the first band's top row.
TEST_F(BackgroundPicture, BeatBandsAreRedAboveBlueBelowAndDarkenDownwards) {
  // One start column serves every beat, so no later label may reach further right than the first,
  // or its white would mix into the row averages.
  const int first_x = bg::kFirstBeatLabel.right + 1;
  const int end_x = bg::kGridInterior.right;
  for (int beat = 1; beat <= bg::kBeatCount; ++beat) {
    const Rect red = bg::BeatRedHalf(beat);
    const Rect blue = bg::BeatBlueHalf(beat);
    EXPECT_EQ(red.height(), bg::kHalfBeatHeight);
    EXPECT_EQ(blue.top, red.bottom);
    for (int y = red.top + 1; y < red.bottom; ++y) {
      const AverageColour c = RowAverage(image, y, first_x, end_x);
      // The margin is strict: with an average blue of 60, the red must be above 100.
      EXPECT_GT(c.red, c.blue + 40) << "beat " << beat << " row " << y;
    }
    for (int y = blue.top; y < blue.bottom; ++y) {
      const AverageColour c = RowAverage(image, y, first_x, end_x);
      EXPECT_GT(c.blue, c.red + 40) << "beat " << beat << " row " << y;
    }
    // Only the first and last sampled rows of a half are compared, so the fade must lose more than
    // 20 in total but need not fall at every row.
    EXPECT_GT(RowAverage(image, red.top + 1, first_x, end_x).luminance(),
              RowAverage(image, red.bottom - 1, first_x, end_x).luminance() + 20);
    EXPECT_GT(RowAverage(image, blue.top, first_x, end_x).luminance(),
              RowAverage(image, blue.bottom - 1, first_x, end_x).luminance() + 20);
  }
}

TEST_F(BackgroundPicture, BeatLabelsFillTheirBoxesInWhite) {
  for (int beat = 1; beat <= bg::kBeatCount; ++beat) {
    const Rect red = bg::BeatRedHalf(beat);
    // The search spans the half's full width, so a white pixel anywhere beside the label widens
    // the ink box and fails the comparison. It starts one row down to keep the separator out of
    // the first beat's result.
    const Rect search{red.left, red.top + 1, red.right, red.bottom};
    const auto ink = InkBox(image, search, IsWhite);
    ASSERT_TRUE(ink) << "beat " << beat;
    EXPECT_TRUE(SameRect(*ink, bg::BeatLabel(beat))) << "beat " << beat << ": " << Describe(*ink);
  }
}

TEST_F(BackgroundPicture, ButtonsAreBlackWithWhiteLetteringInside) {
  struct Button {
    const char* name;
    Rect box;
    Rect lettering;
  };
  const Button buttons[] = {{"new", bg::kNewButtonBox, bg::kNewLettering},
                            {"save", bg::kSaveButtonBox, bg::kSaveLettering}};
  for (const Button& button : buttons) {
    // Searching the whole box rather than the lettering also catches white that strays elsewhere
    // on the button.
    const auto ink = InkBox(image, button.box, IsWhite);
    ASSERT_TRUE(ink) << button.name;
    EXPECT_TRUE(SameRect(*ink, button.lettering)) << button.name << ": " << Describe(*ink);
    // The straight part of the pill, beside and around the lettering, is black.
    const int end = button.box.height() / 2;
    // Half the height is cut from each end to skip the rounded caps. The "new" box runs from 159
    // to 234 and from 40 to 60, so end is 10 and the body covers x 169 to 223 and y 41 to 58.
    const Rect body{button.box.left + end, button.box.top + 1, button.box.right - end,
                    button.box.bottom - 1};
    for (int y = body.top; y < body.bottom; ++y) {
      for (int x = body.left; x < body.right; ++x) {
        // The exempt area is the lettering plus one pixel on every side. As right and bottom are
        // exclusive, "<=" already takes in that extra pixel there, while left and top need the -
        // 1.
        const bool in_lettering = button.lettering.left - 1 <= x && x <= button.lettering.right &&
                                  button.lettering.top - 1 <= y && y <= button.lettering.bottom;
        if (!in_lettering) {
          EXPECT_TRUE(IsDark(image.pixel(x, y))) << button.name << " at " << x << "," << y;
        }
      }
    }
  }
}

TEST_F(BackgroundPicture, LabelBoxIsSolidBlackInside) {
  // The inner area must match opaque black exactly, whereas the full box only has to be free of
  // white, which leaves its border other colours.
  EXPECT_TRUE(All(image, bg::kLabelBoxSolid, [](QRgb c) { return c == qRgb(0, 0, 0); }));
  EXPECT_TRUE(All(image, bg::kLabelBox, [](QRgb c) { return !IsWhite(c); }));
}

// The header arrows' white outlines lie one pixel inside their boxes: the rim takes the edge.
TEST_F(BackgroundPicture, HeaderArrowsAreWhiteOutlinesInTheirBoxes) {
  for (int i = 0; i < layout::kArrowCount; ++i) {
    const Rect box = bg::kHeaderArrows[i];
    // Looking two pixels beyond the box means an outline that spills over its edge is measured
    // too, instead of being clipped.
    const Rect search{box.left - 2, box.top - 2, box.right + 2, box.bottom + 2};
    const auto ink = InkBox(image, search, IsWhite);
    ASSERT_TRUE(ink) << "arrow " << i;
    const Rect inset{box.left + 1, box.top + 1, box.right - 1, box.bottom - 1};
    EXPECT_TRUE(SameRect(*ink, inset)) << "arrow " << i << ": " << Describe(*ink);
    // Each arrow column lies under its header arrow.
    EXPECT_LE(layout::kArrowColumnX[i], box.left);
    EXPECT_GE(layout::kArrowColumnX[i] + layout::kArrowSize, box.right);
  }
}

// Row by row: the header is dark red, the foot strip a neutral dark grey and the surround to the
// right of the grid, between the buttons and the label box, orange.
TEST_F(BackgroundPicture, SurfacesHaveTheirColours) {
  const Rect header = bg::kArrowHeader;
  for (int y = header.top; y < header.bottom; ++y) {
    // The sample ends where the first header arrow begins, so the arrow's own pixels don't alter
    // the average.
    const AverageColour c = RowAverage(image, y, header.left, bg::kHeaderArrows[0].left);
    // A ratio suits a dark surface better than a fixed margin: a blue of 15 needs a red above only
    // 30.
    EXPECT_GT(c.red, 2 * c.blue) << "header row " << y;
    EXPECT_LT(c.luminance(), 80) << "header row " << y;
  }
  const Rect foot = bg::kFootStrip;
  for (int y = foot.top; y < foot.bottom; ++y) {
    const AverageColour c = RowAverage(image, y, foot.left, foot.right);
    EXPECT_NEAR(c.red, c.blue, 8) << "foot row " << y;
    EXPECT_LT(c.luminance(), 90) << "foot row " << y;
  }
  for (int y = bg::kSaveButtonBox.bottom; y < bg::kLabelBox.top; ++y) {
    const AverageColour c = RowAverage(image, y, bg::kSaveButtonBox.left, bg::kSaveButtonBox.right);
    // Together the two margins put red more than 60 above blue: a green of 120 needs red above 150
    // and blue below 90.
    EXPECT_GT(c.red, c.green + 30) << "surround row " << y;
    EXPECT_GT(c.green, c.blue + 30) << "surround row " << y;
  }
}

TEST_F(BackgroundPicture, LogoStaysInsideItsBox) {
  // The strip leaves out the outermost pixels and stops above the frame's top line. Any other
  // white in it would count as part of the logo.
  const Rect strip{1, 1, layout::kClientWidth - 1, bg::kFrameDarkTop.top};
  const auto ink = InkBox(image, strip, IsWhite);
  ASSERT_TRUE(ink);
  EXPECT_GE(ink->left, bg::kLogo.left);
  EXPECT_GE(ink->top, bg::kLogo.top);
  EXPECT_LE(ink->right, bg::kLogo.right);
  EXPECT_LE(ink->bottom, bg::kLogo.bottom);
  // With the bounds above, this lets the ink be at most two pixels smaller than the box in each
  // direction, so a logo that shrank inside its box still fails.
  EXPECT_GE(ink->width(), bg::kLogo.width() - 2);
  EXPECT_GE(ink->height(), bg::kLogo.height() - 2);
}

}  // namespace
}  // namespace quillforge::picture_test
