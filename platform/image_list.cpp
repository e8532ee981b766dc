// Masked drawing: stores through a mask where the processor has them, else a branch-free
// select, four pixels at a time, over each row's opaque span.
#include "platform/image_list.h"

#include <immintrin.h>

#include <QRect>
#include <algorithm>
#include <cstddef>
#include <cstring>

namespace quillforge::platform {
namespace {

using FourPixels = quint32 __attribute__((vector_size(16)));

// target = color where opaque, else target unchanged.
void SelectRow(quint32* target, const quint32* color, const quint32* opaque, int count) {
  // For 10 pixels, two vector steps do 8 and the last loop does 2.
  int x = 0;
  for (; x + 4 <= count; x += 4) {
    FourPixels t, c, o;
    // Copying through memcpy lets a span start at any pixel, with no 16-byte alignment.
    std::memcpy(&t, target + x, sizeof t);
    std::memcpy(&c, color + x, sizeof c);
    std::memcpy(&o, opaque + x, sizeof o);
    // The colour is 0 wherever the mask is, so it needs no masking of its own.
    t = c | (t & ~o);
    std::memcpy(target + x, &t, sizeof t);
  }
  for (; x < count; ++x) target[x] = color[x] | (target[x] & ~opaque[x]);
}

// Sixteen 32-bit pixels fill one 512-bit register and take one bit each of a quint16 mask.
constexpr int kMaskedRun = 16;

// StoreMaskedRows may run only where this is true; SetStrip ensures that by leaving masks_ empty
// otherwise.
bool CanStoreMasked() {
  static const bool supported = __builtin_cpu_supports("avx512f");
  return supported;
}

// Each run of 16 pixels of each row: the opaque ones stored through the run's mask.
__attribute__((target("avx512f"))) void StoreMaskedRows(uchar* target, qsizetype stride,
                                                         const quint32* colors,
                                                         const quint16* masks, int runs,
                                                         int rows) {
  for (int y = 0; y < rows; ++y, target += stride) {
    auto* row = reinterpret_cast<int*>(target);
    // Colours and masks advance in the loop header, so a skipped run still moves both on.
    for (int run = 0; run < runs; ++run, colors += kMaskedRun, ++masks) {
      if (*masks == 0) continue;
      _mm512_mask_storeu_epi32(row + run * kMaskedRun, *masks, _mm512_loadu_si512(colors));
    }
  }
}

}  // namespace

// Rebuilds all the tables from the strip. Columns left over after the last whole image are ignored
// (a strip 50 wide holds three images of 16), and a strip lower than one image gives none.
void ImageList::SetStrip(const QImage& strip) {
  const QImage argb = strip.convertToFormat(QImage::Format_ARGB32);
  count_ = argb.width() / width_;
  if (argb.height() < height_) count_ = 0;
  const std::size_t pixels = static_cast<std::size_t>(count_) * width_ * height_;
  colors_.assign(pixels, 0);
  opaque_.assign(pixels, 0);
  spans_.assign(static_cast<std::size_t>(count_) * height_, Span{0, 0});
  // Counts through images, rows and columns in the order the tables are stored, so it also has to
  // advance over transparent pixels.
  std::size_t i = 0;
  for (int image = 0; image < count_; ++image) {
    for (int y = 0; y < height_; ++y) {
      const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y)) + image * width_;
      Span& span = spans_[static_cast<std::size_t>(image) * height_ + y];
      // Starting inverted lets min and max-like updates work from the first opaque pixel: pixels 3
      // and 7 give [3, 8). A row with none keeps first >= last, which Draw skips.
      span = Span{width_, 0};
      for (int x = 0; x < width_; ++x, ++i) {
        if (qAlpha(line[x]) == 0) continue;
        colors_[i] = line[x] | 0xff000000u;
        opaque_[i] = 0xffffffffu;
        span.first = std::min(span.first, x);
        span.last = x + 1;
      }
    }
  }
  masks_.clear();
  // Leaving masks_ empty is what sends Draw to the span path.
  if (width_ % kMaskedRun != 0 || !CanStoreMasked()) return;
  // The width is a multiple of 16 here, so no run crosses into the next row. Opaque pixels 0 and 3
  // give the mask 9.
  for (std::size_t run = 0; run < pixels; run += kMaskedRun) {
    quint16 mask = 0;
    for (int x = 0; x < kMaskedRun; ++x) {
      if (opaque_[run + x] != 0) mask |= static_cast<quint16>(1u << x);
    }
    masks_.push_back(mask);
  }
}

void ImageList::Draw(Canvas& canvas, int index, QPoint at) const {
  // Before SetStrip the count is 0, so any index draws nothing.
  if (index < 0 || index >= count_) return;
  QImage& target = canvas.image();
  const QRect to = QRect(at, QSize(width_, height_)).intersected(target.rect());
  if (to.isEmpty()) return;
  // Clipped columns, in image coordinates.
  const int clip_first = to.left() - at.x();
  // A 16-wide image at x = -5 on a wider canvas shows columns 5 to 15: clip_first is 5 and
  // clip_last 16.
  const int clip_last = clip_first + to.width();
  const std::size_t image_base = static_cast<std::size_t>(index) * width_ * height_;
  const qsizetype stride = target.bytesPerLine();
  uchar* bits = target.bits();
  canvas.MarkDrawn();
  // The masked path writes whole runs without clipping, so it takes only images that lie entirely
  // inside the canvas.
  if (!masks_.empty() && to.size() == QSize(width_, height_)) {
    const std::size_t runs_per_row = static_cast<std::size_t>(width_ / kMaskedRun);
    StoreMaskedRows(bits + at.y() * stride + at.x() * 4, stride, colors_.data() + image_base,
                    masks_.data() + static_cast<std::size_t>(index) * height_ * runs_per_row,
                    width_ / kMaskedRun, height_);
    return;
  }
  for (int y = to.top(); y <= to.bottom(); ++y) {
    const int image_y = y - at.y();
    const Span span = spans_[static_cast<std::size_t>(index) * height_ + image_y];
    const int first = std::max(span.first, clip_first);
    const int last = std::min(span.last, clip_last);
    // The opaque span may lie wholly in the clipped part, or the row may be empty.
    if (first >= last) continue;
    const std::size_t from = image_base + static_cast<std::size_t>(image_y) * width_ + first;
    auto* row = reinterpret_cast<quint32*>(bits + y * stride) + at.x() + first;
    SelectRow(row, colors_.data() + from, opaque_.data() + from, last - first);
  }
}

}  // namespace quillforge::platform
