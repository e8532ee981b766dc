// With a scale factor of 2 the window doubles as a whole: every pixel a clean 2 x 2 block.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPixmap>

#include "geometry/layout.h"
#include "tests/ui/window_fixture.h"

namespace quillforge {
namespace {

using ScaleTest = testing::WindowTest;

TEST_F(ScaleTest, EveryLogicalPixelIsATwoByTwoBlock) {
  ASSERT_EQ(qgetenv("QT_SCALE_FACTOR"), "2");
  Show();
  const QImage shown = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(shown.size(), QSize(2 * layout::kClientWidth, 2 * layout::kClientHeight));
  const QImage background = QImage(":/assets/background.png").convertToFormat(QImage::Format_RGB32);
  int broken_blocks = 0;
  for (int y = 0; y < layout::kClientHeight; ++y) {
    for (int x = 0; x < layout::kClientWidth; ++x) {
      const QRgb pixel = shown.pixel(2 * x, 2 * y);
      if (shown.pixel(2 * x + 1, 2 * y) != pixel || shown.pixel(2 * x, 2 * y + 1) != pixel ||
          shown.pixel(2 * x + 1, 2 * y + 1) != pixel) {
        ++broken_blocks;
      }
    }
  }
  EXPECT_EQ(broken_blocks, 0);
  // Above the step grid nothing is drawn over the background: the blocks are its pixels.
  for (int y = 0; y < layout::background::kFrameDarkTop.top; ++y) {
    for (int x = 0; x < layout::kClientWidth; ++x) {
      ASSERT_EQ(shown.pixel(2 * x, 2 * y), background.pixel(x, y)) << x << "," << y;
    }
  }
}

}  // namespace
}  // namespace quillforge
