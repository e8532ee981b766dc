// The application icon: 32 x 32 in the standard 16 colours with a one-bit mask, as PNG and ICO;
// and the desktop's icon at every size, the same design at each.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSet>
#include <QtEndian>
#include <algorithm>
#include <string>
#include <tuple>
#include <utility>

#include "geometry/layout.h"
#include "tests/pictures/picture_probe.h"
#include "tools/picture_files.h"
#include "tools/standard_palette.h"

namespace quillforge::picture_test {
namespace {

// Every pixel fully transparent or fully opaque in one of the 16 standard colours.
void ExpectStandardColoursAndOneBitMask(const QImage& icon) {
  const auto& palette = picturegen::kStandardPalette;
  int transparent = 0;
  for (int y = 0; y < icon.height(); ++y) {
    for (int x = 0; x < icon.width(); ++x) {
      const QRgb c = icon.pixel(x, y);
      ASSERT_TRUE(qAlpha(c) == 0 || qAlpha(c) == 255) << x << "," << y << " of " << icon.width();
      if (qAlpha(c) == 0) {
        ++transparent;
      } else {
        EXPECT_NE(std::find(palette.begin(), palette.end(), c), palette.end())
            << x << "," << y << " of " << icon.width();
      }
    }
  }
  EXPECT_GT(transparent, 0);
}

TEST(Icon, UsesOnlyStandardColoursAndAOneBitMask) {
  const QImage icon = LoadAsset("mainicon.png");
  ASSERT_EQ(icon.width(), layout::icon::kSize);
  ASSERT_EQ(icon.height(), layout::icon::kSize);
  ExpectStandardColoursAndOneBitMask(icon);
}

// The ICO holds one 4-bit image; read back it shows the same pixels as the PNG.
TEST(Icon, IcoHoldsTheSameFourBitImage) {
  QFile file(":/assets/mainicon.ico");
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  ASSERT_GT(bytes.size(), 22 + 40);
  const auto u16 = [&](int at) { return qFromLittleEndian<quint16>(bytes.constData() + at); };
  EXPECT_EQ(u16(2), 1);                          // an icon, not a cursor
  EXPECT_EQ(u16(4), 1);                          // one image
  EXPECT_EQ(static_cast<quint8>(bytes[8]), 16);  // colours in the palette
  EXPECT_EQ(u16(12), 4);                         // bits per pixel

  const QImage ico = QImage::fromData(bytes, "ICO").convertToFormat(QImage::Format_ARGB32);
  const QImage png = LoadAsset("mainicon.png");
  ASSERT_EQ(ico.size(), png.size());
  for (int y = 0; y < png.height(); ++y) {
    for (int x = 0; x < png.width(); ++x) {
      const QRgb a = ico.pixel(x, y);
      const QRgb b = png.pixel(x, y);
      EXPECT_EQ(qAlpha(a), qAlpha(b)) << x << "," << y;
      if (qAlpha(b) == 255) {
        EXPECT_EQ(a, b) << x << "," << y;
      }
    }
  }
}

// The desktop's icon theme wants these sizes; each is drawn, not scaled from another.
constexpr int kThemeSizes[] = {16, 24, 32, 48, 64, 128, 256};
constexpr int kLargestPixelArtSize = 32;

QImage ThemeIcon(int size) {
  const QDir assets(QStringLiteral(QUILLFORGE_SOURCE_DIR "/assets"));
  return QImage(assets.filePath(picturegen::IconThemeFile(size)))
      .convertToFormat(QImage::Format_ARGB32);
}

bool IsTransparent(QRgb c) {
  return qAlpha(c) == 0;
}
bool IsMaroon(QRgb c) {
  return c == qRgb(0x80, 0, 0);
}
bool IsBlack(QRgb c) {
  return c == qRgb(0, 0, 0);
}
bool IsBlue(QRgb c) {
  return qBlue(c) > 200 && qRed(c) < 80 && qGreen(c) < 80;
}
bool IsPaper(QRgb c) {  // the white sheet or its silver edge
  return qAlpha(c) == 255 && IsLight(c) && IsGrey(c);
}

// The pixel under a point of the design, given on the 32-unit grid of the 32-pixel icon.
QRgb At(const QImage& icon, double x_units, double y_units) {
  const double scale = icon.width() / 32.0;
  return icon.pixel(static_cast<int>(x_units * scale), static_cast<int>(y_units * scale));
}

class IconSize : public testing::TestWithParam<int> {};

INSTANTIATE_TEST_SUITE_P(Theme, IconSize, testing::ValuesIn(kThemeSizes),
                         [](const auto& info) { return std::to_string(info.param) + "px"; });

TEST_P(IconSize, IsSquareAtItsSize) {
  const QImage icon = ThemeIcon(GetParam());
  ASSERT_FALSE(icon.isNull());
  EXPECT_EQ(icon.width(), GetParam());
  EXPECT_EQ(icon.height(), GetParam());
}

// A dark-red pad with a black outline, clear of the canvas's corner, top and bottom edges.
TEST_P(IconSize, ShowsTheOutlinedPad) {
  const QImage icon = ThemeIcon(GetParam());
  ASSERT_EQ(icon.width(), GetParam());
  EXPECT_TRUE(IsTransparent(At(icon, 0, 0)));
  EXPECT_TRUE(IsTransparent(At(icon, 16, 1.5)));  // above the pad
  EXPECT_TRUE(IsMaroon(At(icon, 28, 16)));        // right of the sheet
  EXPECT_TRUE(IsMaroon(At(icon, 28, 27)));
  const int x = icon.width() * 3 / 4;
  int y = icon.height() - 1;
  EXPECT_TRUE(IsTransparent(icon.pixel(x, y)));
  while (y > 0 && qAlpha(icon.pixel(x, y)) < 255) --y;  // past a smoothed edge
  EXPECT_TRUE(IsBlack(icon.pixel(x, y))) << "the lowest solid ink at y " << y;
}

// Across the middle, from the left: nothing, the black outline, then the lit red edge.
TEST_P(IconSize, LightsThePadsLeftEdge) {
  const QImage icon = ThemeIcon(GetParam());
  ASSERT_EQ(icon.width(), GetParam());
  const int y = icon.height() / 2;
  int x = 0;
  while (x < icon.width() / 4 && IsTransparent(icon.pixel(x, y))) ++x;
  ASSERT_LT(x, icon.width() / 4);
  EXPECT_TRUE(IsDark(icon.pixel(x, y))) << "first ink at x " << x;
  while (x < icon.width() / 4 && !IsStrongRed(icon.pixel(x, y))) ++x;
  EXPECT_LT(x, icon.width() / 4) << "no red edge inside the outline";
}

// The sheet in the middle shows white paper, blue rules and the red margin line.
TEST_P(IconSize, ShowsALinedSheet) {
  const QImage icon = ThemeIcon(GetParam());
  ASSERT_EQ(icon.width(), GetParam());
  const double scale = icon.width() / 32.0;
  const auto units = [&](double u) { return static_cast<int>(u * scale); };
  const layout::Rect middle{units(10), units(10), units(22), units(22)};
  EXPECT_TRUE(InkBox(icon, middle, IsWhite));
  EXPECT_TRUE(InkBox(icon, middle, IsBlue));
  EXPECT_TRUE(InkBox(icon, middle, IsStrongRed));
  EXPECT_FALSE(InkBox(icon, middle, IsMaroon)) << "the pad shows through the sheet";
}

// The sheet leans left: its highest point lies right of the middle, its lowest left of it.
TEST_P(IconSize, TiltsTheSheet) {
  const QImage icon = ThemeIcon(GetParam());
  ASSERT_EQ(icon.width(), GetParam());
  const int size = icon.width();
  int top_y = size;
  int top_x = 0;
  int bottom_y = -1;
  int bottom_x = 0;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      if (!IsPaper(icon.pixel(x, y))) continue;
      if (y < top_y) std::tie(top_y, top_x) = std::pair(y, x);
      if (y > bottom_y) std::tie(bottom_y, bottom_x) = std::pair(y, x);
    }
  }
  ASSERT_GE(bottom_y, 0) << "no paper";
  EXPECT_GT(top_x, size / 2);
  EXPECT_LT(bottom_x, size / 2);
}

// Up to 32 pixels the icon is pixel art in the standard colours; above it has smooth edges,
// so it was drawn at its size rather than enlarged.
TEST_P(IconSize, IsPixelArtWhenSmallAndSmoothWhenLarge) {
  const QImage icon = ThemeIcon(GetParam());
  ASSERT_EQ(icon.width(), GetParam());
  if (GetParam() <= kLargestPixelArtSize) {
    ExpectStandardColoursAndOneBitMask(icon);
    return;
  }
  const auto partly_transparent = [](QRgb c) { return qAlpha(c) > 0 && qAlpha(c) < 255; };
  EXPECT_TRUE(InkBox(icon, {0, 0, icon.width(), icon.height()}, partly_transparent));
}

// Lines keep their weight: the bottom outline is one 32nd of the icon thick, at least a pixel.
TEST_P(IconSize, DrawsLinesInProportion) {
  const QImage icon = ThemeIcon(GetParam());
  ASSERT_EQ(icon.width(), GetParam());
  const int x = icon.width() * 3 / 4;
  int y = icon.height() - 1;
  while (y > 0 && !IsBlack(icon.pixel(x, y))) --y;
  int thickness = 0;
  for (; y > 0 && IsBlack(icon.pixel(x, y)); --y) ++thickness;
  const double expected = std::max(1.0, icon.width() / 32.0);
  EXPECT_NEAR(thickness, expected, 1.0);
}

// The theme's 32-pixel icon is the one the window shows.
TEST(Icon, ThemeIconAt32IsTheRunTimeIcon) {
  const QImage theme = ThemeIcon(layout::icon::kSize);
  const QImage run_time = LoadAsset("mainicon.png");
  ASSERT_EQ(theme.size(), run_time.size());
  EXPECT_TRUE(theme == run_time);
}

}  // namespace
}  // namespace quillforge::picture_test
