// The credits picture: its grey arrows land on the header arrows and its lines keep their rows.
#include <gtest/gtest.h>

#include "geometry/layout.h"
#include "tests/pictures/picture_probe.h"

namespace quillforge::picture_test {
namespace {

namespace cr = layout::credits;
namespace bg = layout::background;
using layout::Rect;

class CreditsPicture : public ::testing::Test {
 protected:
  QImage credits = LoadAsset("credits.png");
  QImage background = LoadAsset("background.png");
};

TEST_F(CreditsPicture, CoversTheGridInteriorExactly) {
  EXPECT_EQ(credits.width(), bg::kGridInterior.width());
  EXPECT_EQ(credits.height(), bg::kGridInterior.height());
  EXPECT_EQ(credits.width(), layout::kCreditsDestination.width());
  EXPECT_EQ(credits.height(), layout::kCreditsDestination.height());
}

// Placed at the credits destination, each grey outline covers the white outline of the header
// arrow beneath it, pixel for pixel at its bounds.
TEST_F(CreditsPicture, ArrowsLandOnTheHeaderArrows) {
  for (int i = 0; i < layout::kArrowCount; ++i) {
    const Rect box = cr::ArrowBox(i);
    const Rect search{box.left - 2, box.top - 2, box.right + 2, box.bottom + 2};
    const auto grey = InkBox(credits, search, IsGrey);
    ASSERT_TRUE(grey) << "arrow " << i;
    const Rect placed =
        layout::Shifted(*grey, layout::kCreditsDestination.left, layout::kCreditsDestination.top);
    const Rect header = bg::kHeaderArrows[i];
    const auto white =
        InkBox(background, {header.left - 2, header.top - 2, header.right + 2, header.bottom + 2},
               IsWhite);
    ASSERT_TRUE(white) << "arrow " << i;
    EXPECT_TRUE(SameRect(placed, *white))
        << "arrow " << i << ": " << Describe(placed) << " vs " << Describe(*white);
  }
  const auto all = InkBox(credits, {0, 0, cr::kWidth, cr::kProductName.top}, IsGrey);
  ASSERT_TRUE(all);
  const Rect span = cr::kArrowSpan;
  EXPECT_TRUE(SameRect(*all, {span.left + 1, span.top + 1, span.right - 1, span.bottom - 1}))
      << Describe(*all);
}

// White lettering appears only on the rows of the name, the version, the maker and the
// contributors.
TEST_F(CreditsPicture, WhiteLettersKeepToTheirRows) {
  const Rect lines[] = {cr::kProductName, cr::kVersionLine, cr::kMakerLine, cr::kContributors};
  for (int y = 0; y < cr::kHeight; ++y) {
    bool allowed = false;
    for (const Rect& line : lines) allowed |= line.top <= y && y < line.bottom;
    for (int x = 0; x < cr::kWidth; ++x) {
      if (!allowed) {
        EXPECT_FALSE(IsWhite(credits.pixel(x, y))) << x << "," << y;
      }
    }
  }
  for (const Rect& line : lines) {
    const auto ink = InkBox(credits, line, IsWhite);
    ASSERT_TRUE(ink) << Describe(line);
    EXPECT_EQ(ink->top, line.top) << Describe(line);
  }
}

TEST_F(CreditsPicture, MakerLineIsRightAligned) {
  const auto ink = InkBox(credits, cr::kMakerLine, [](QRgb c) { return Luminance(c) > 120; });
  ASSERT_TRUE(ink);
  EXPECT_NEAR(ink->right, cr::kMakerLine.right, 1);
}

TEST_F(CreditsPicture, ProducerLineIsTheOnlyRedLine) {
  const auto red = InkBox(credits, {0, 0, cr::kWidth, cr::kHeight}, IsStrongRed);
  ASSERT_TRUE(red);
  const Rect line = cr::kProducerLine;
  EXPECT_GE(red->left, line.left);
  EXPECT_LE(red->right, line.right);
  EXPECT_GE(red->top, line.top);
  EXPECT_LE(red->bottom, line.bottom);
  EXPECT_GE(red->width(), line.width() - 2);
  EXPECT_GE(red->height(), line.height() - 2);
}

}  // namespace
}  // namespace quillforge::picture_test
