// The canvas operations: memory copies for pictures, kept glyphs for text.
#include "platform/canvas.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/application.h"

namespace quillforge::platform {

// Draws pictures, filled rectangles and text straight into the 32-bit image a Canvas points at.
// Draw and CopyRect both end in CopyPixels, while TextOut tries the glyph cache first and turns to
// QPainter when the cache declines. The drawing methods set drawn_ even when clipping leaves
// nothing to draw; TakeDrawn reads and clears it.
void CopyPixels(QImage& dest, QPoint dest_at, const QImage& source, const QRect& source_rect) {
  // Clip the source rectangle to the source, then the destination to the target, keeping the
  // two aligned.
  QRect from = source_rect.intersected(source.rect());
  // A source_rect that starts at x = -3 is cut to start at 0, so the target point moves right by 3
  // too.
  QPoint to = dest_at + (from.topLeft() - source_rect.topLeft());
  const QRect to_rect = QRect(to, from.size()).intersected(dest.rect());
  from = QRect(from.topLeft() + (to_rect.topLeft() - to), to_rect.size());
  if (to_rect.isEmpty()) return;

  const std::size_t row_bytes = static_cast<std::size_t>(to_rect.width()) * 4;
  const qsizetype dest_stride = dest.bytesPerLine();
  const qsizetype source_stride = source.bytesPerLine();
  uchar* d = dest.bits() + to_rect.top() * dest_stride + to_rect.left() * 4;
  const uchar* s = source.constBits() + from.top() * source_stride + from.left() * 4;
  // Equal strides alone are not enough: a block narrower than the row must leave the pixels beside
  // it untouched.
  if (dest_stride == source_stride && static_cast<qsizetype>(row_bytes) == dest_stride) {
    std::memcpy(d, s, row_bytes * to_rect.height());  // whole rows: one block
    return;
  }
  for (int y = 0; y < to_rect.height(); ++y) {
    std::memcpy(d, s, row_bytes);
    d += dest_stride;
    s += source_stride;
  }
}

void Canvas::SetFont(const QFont& font) {
  font_ = font;
  // The platform's text output places characters by their advances, without kerning.
  font_.setKerning(false);
  // The cache was built from the old font; the next TextOut makes a new one. Colours are passed at
  // each draw and need no reset.
  glyphs_.reset();
}

void Canvas::SetFontSize(int points, int pixels_per_inch) {
  QFont font = font_;
  // 10 points at 96 pixels per inch give 13.33, so 13 pixels.
  font.setPixelSize(static_cast<int>(std::lround(points * pixels_per_inch / 72.0)));
  SetFont(font);
}

void Canvas::Draw(QPoint at, const QImage& picture) {
  CopyPixels(*target_, at, picture, picture.rect());
  drawn_ = true;
}

void Canvas::CopyRect(const QRect& dest_rect, const QImage& source, const QRect& source_rect) {
  // Only the corner of source_rect counts; the size comes from dest_rect, so nothing is scaled.
  CopyPixels(*target_, dest_rect.topLeft(), source, QRect(source_rect.topLeft(), dest_rect.size()));
  drawn_ = true;
}

void Canvas::FillRect(const QRect& rect) {
  const QRect r = rect.intersected(target_->rect());
  drawn_ = true;
  if (r.isEmpty()) return;
  // QRect::bottom() is the last row inside the rectangle, hence <=.
  for (int y = r.top(); y <= r.bottom(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(target_->scanLine(y));
    std::fill(line + r.left(), line + r.left() + r.width(), brush_color_);
  }
}

void Canvas::TextOut(QPoint at, const QString& text) {
  drawn_ = true;
  if (!glyphs_) {
    WaitForFontDatabase();  // the first text of the program, where the start loads it
    glyphs_ = std::make_unique<GlyphCache>(font_);
  }
  if (glyphs_->Draw(*target_, at, text, font_color_, brush_color_)) return;
  const QFontMetrics metrics(font_);
  QPainter painter(target_);
  painter.fillRect(QRect(at, QSize(metrics.horizontalAdvance(text), metrics.height())),
                   QColor::fromRgb(brush_color_));
  painter.setFont(font_);
  painter.setPen(QColor::fromRgb(font_color_));
  // drawText takes the baseline, so the ascent is added to keep the point at the cell's top.
  painter.drawText(QPoint(at.x(), at.y() + metrics.ascent()), text);
}

}  // namespace quillforge::platform
