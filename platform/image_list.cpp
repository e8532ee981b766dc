// Masked drawing as a branch-free select per pixel, which the compiler vectorises.
#include "platform/image_list.h"

#include <QRect>
#include <cstddef>

namespace quillforge::platform {

void ImageList::SetStrip(const QImage& strip) {
  const QImage argb = strip.convertToFormat(QImage::Format_ARGB32);
  count_ = argb.width() / width_;
  if (argb.height() < height_) count_ = 0;
  const std::size_t pixels = static_cast<std::size_t>(count_) * width_ * height_;
  colors_.assign(pixels, 0);
  opaque_.assign(pixels, 0);
  std::size_t i = 0;
  for (int image = 0; image < count_; ++image) {
    for (int y = 0; y < height_; ++y) {
      const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
      for (int x = image * width_; x < (image + 1) * width_; ++x, ++i) {
        if (qAlpha(line[x]) == 0) continue;
        colors_[i] = line[x] | 0xff000000u;
        opaque_[i] = 0xffffffffu;
      }
    }
  }
}

void ImageList::Draw(Canvas& canvas, int index, QPoint at) const {
  if (index < 0 || index >= count_) return;
  QImage& target = canvas.image();
  const QRect to = QRect(at, QSize(width_, height_)).intersected(target.rect());
  if (to.isEmpty()) return;
  const int first_x = to.left() - at.x();
  const std::size_t image_base = static_cast<std::size_t>(index) * width_ * height_;
  for (int y = to.top(); y <= to.bottom(); ++y) {
    const std::size_t from = image_base + static_cast<std::size_t>(y - at.y()) * width_ + first_x;
    const quint32* color = colors_.data() + from;
    const quint32* opaque = opaque_.data() + from;
    auto* d = reinterpret_cast<quint32*>(target.scanLine(y)) + to.left();
    for (int x = 0; x < to.width(); ++x) d[x] = color[x] | (d[x] & ~opaque[x]);
  }
  canvas.MarkDrawn();
}

}  // namespace quillforge::platform
