// The arrow images: drawn smooth, then snapped to black, white and fully transparent pixels,
// because the editor draws them through a one-bit mask.
#include <QPainter>

#include "geometry/layout.h"
#include "tools/arrow_shape.h"
#include "tools/pictures.h"

namespace quillforge::picturegen {

namespace img = layout::arrow_image;

namespace {

// Paints each arrow smoothly on its own transparent square, then copies it pixel by pixel into the
// strip, with Snapped reducing every pixel to one of three values on the way. The squares stand
// side by side in index order, so arrow 2 starts at x = 2 * kArrowSize.
constexpr int kHalf = 128;

QImage DrawSmoothArrow(int index) {
  QImage smooth(layout::kArrowSize, layout::kArrowSize, QImage::Format_ARGB32);
  smooth.fill(Qt::transparent);
  QPainter painter(&smooth);
  painter.setRenderHint(QPainter::Antialiasing, true);
  const QRectF ink(img::kInkBox.left, img::kInkBox.top, img::kInkBox.width(),
                   img::kInkBox.height());
  PaintArrow(painter, index, ink, {Qt::black, Qt::white, Qt::transparent, 1.25, 3.0, true});
  return smooth;
}

// Alpha is tested before grey: a faint edge pixel of alpha 127 vanishes whatever its colour, while
// one of alpha 128 becomes fully opaque.
QRgb Snapped(QRgb pixel) {
  if (qAlpha(pixel) < kHalf) return qRgba(0, 0, 0, 0);
  return qGray(pixel) < kHalf ? qRgba(0, 0, 0, 255) : qRgba(255, 255, 255, 255);
}

}  // namespace

QImage DrawArrowStrip() {
  QImage strip(img::kStripWidth, layout::kArrowSize, QImage::Format_ARGB32);
  for (int index = 0; index < layout::kArrowCount; ++index) {
    const QImage smooth = DrawSmoothArrow(index);
    for (int y = 0; y < layout::kArrowSize; ++y) {
      for (int x = 0; x < layout::kArrowSize; ++x) {
        strip.setPixel(index * layout::kArrowSize + x, y, Snapped(smooth.pixel(x, y)));
      }
    }
  }
  return strip;
}

}  // namespace quillforge::picturegen
