// The application icon: 32 x 32 in the standard 16 colours with a one-bit mask, as PNG and ICO.
#include <gtest/gtest.h>

#include <QFile>
#include <QSet>
#include <QtEndian>

#include "tests/pictures/picture_probe.h"
#include "tools/standard_palette.h"
#include "ui/layout.h"

namespace quillforge::picture_test {
namespace {

TEST(Icon, UsesOnlyStandardColoursAndAOneBitMask) {
  const QImage icon = LoadAsset("mainicon.png");
  ASSERT_EQ(icon.width(), layout::icon::kSize);
  ASSERT_EQ(icon.height(), layout::icon::kSize);
  const auto& palette = picturegen::kStandardPalette;
  int transparent = 0;
  for (int y = 0; y < icon.height(); ++y) {
    for (int x = 0; x < icon.width(); ++x) {
      const QRgb c = icon.pixel(x, y);
      ASSERT_TRUE(qAlpha(c) == 0 || qAlpha(c) == 255) << x << "," << y;
      if (qAlpha(c) == 0) {
        ++transparent;
      } else {
        EXPECT_NE(std::find(palette.begin(), palette.end(), c), palette.end()) << x << "," << y;
      }
    }
  }
  EXPECT_GT(transparent, 0);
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

}  // namespace
}  // namespace quillforge::picture_test
