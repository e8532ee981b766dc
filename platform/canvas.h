// A drawing surface with a brush and a font: 1:1 picture copies, masked images, filled
// rectangles and text on an opaque cell.
#pragma once

#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <memory>

#include "platform/glyph_cache.h"

namespace quillforge::platform {

// Draws on a 32-bit image (QImage::Format_RGB32). Pixel copies are plain memory copies, clipped
// to both images; rectangles exclude their right and bottom edges, as QRect(x, y, w, h) does.
class Canvas {
 public:
  explicit Canvas(QImage* target) : target_(target) {}

  QImage& image() { return *target_; }

  void SetBrushColor(QRgb color) { brush_color_ = color | 0xff000000u; }

  void SetFont(const QFont& font);
  // Converts points to a whole pixel height at the given resolution, rounded to the nearest.
  void SetFontSize(int points, int pixels_per_inch);
  void SetFontColor(QRgb color) { font_color_ = color | 0xff000000u; }

  // The whole picture, opaque, its top-left corner at the point.
  void Draw(QPoint at, const QImage& picture);
  // A same-sized, opaque copy of source_rect of the source into dest_rect.
  void CopyRect(const QRect& dest_rect, const QImage& source, const QRect& source_rect);
  void FillRect(const QRect& rect);
  // The point is the top-left corner of the text cell, which is filled with the brush colour;
  // the glyphs take the font colour. The glyphs are rendered once and kept (see GlyphCache).
  void TextOut(QPoint at, const QString& text);

  // Drawing done directly on image() reports itself here.
  void MarkDrawn() { drawn_ = true; }
  // Whether anything was drawn since the last call; the window flushes its canvas on that.
  bool TakeDrawn() {
    const bool drawn = drawn_;
    drawn_ = false;
    return drawn;
  }

 private:
  QImage* target_;
  QRgb brush_color_ = 0xffffffffu;
  QRgb font_color_ = 0xff000000u;
  QFont font_;
  // Made at the first text after a font change, so that setting a font costs nothing.
  std::unique_ptr<GlyphCache> glyphs_;
  bool drawn_ = false;
};

// Copies a w x h block of 32-bit pixels, clipped to both images.
void CopyPixels(QImage& dest, QPoint dest_at, const QImage& source, const QRect& source_rect);

}  // namespace quillforge::platform
