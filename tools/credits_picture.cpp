// The credits picture: the grid's texture darkened, with the column arrows in grey and the credits.
#include <QPainter>
#include <array>

#include "geometry/layout.h"
#include "tools/arrow_shape.h"
#include "tools/pictures.h"
#include "tools/pixel_font.h"
#include "tools/stroke_font.h"
#include "tools/textures.h"

namespace quillforge::picturegen {

namespace cr = layout::credits;

namespace {

// Fills the picture with the grid's texture at 36 percent of its brightness, lets a QPainter add
// the smooth arrows and stroke lettering, and writes the contributors' lines last, as pixel text
// straight into the image. Boxes and offsets come from layout::credits.
constexpr double kDarkening = 0.36;

constexpr std::array<const char*, cr::kContributorLineCount> kContributors{
    "DESIGN  QUILLFORGE TEAM", "CODE  QUILLFORGE TEAM", "TESTING  EVERY DANCER"};

QRectF ToRectF(const layout::Rect& r) {
  return QRectF(r.left, r.top, r.width(), r.height());
}

void PaintDarkGrid(QImage& image) {
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      // The offset moves the sampling point, so pixel (0, 0) shows the texture at (kOffsetX,
      // kOffsetY). Scaling then takes a channel of 200 down to 72.
      const Rgb c = GridAt(x + cr::kOffsetX, y + cr::kOffsetY);
      image.setPixel(x, y, ToQRgb(Scaled(c, kDarkening)));
    }
  }
}

// The same geometry as the header arrows, so that the grey arrows cover them exactly.
void PaintColumnArrows(QPainter& painter) {
  // The widths 1.0 and 2.2 must stay equal to those in PaintHeaderArrows; a change to one alone
  // would spoil the match.
  const ArrowStyle style{
      QColor(10, 10, 12), QColor(150, 150, 158), QColor(0, 0, 0, 40), 1.0, 2.2, false};
  for (int i = 0; i < layout::kArrowCount; ++i)
    PaintArrow(painter, i, ToRectF(cr::ArrowBox(i)), style);
}

void PaintLettering(QPainter& painter) {
  const StrokeStyle large{Qt::white, 1.6};
  DrawStrokeTextInLine(painter, "VELK-Quillforge", cr::kProductName, Align::kCenter, large);
  DrawStrokeTextInLine(painter, "version 1.0", cr::kVersionLine, Align::kCenter, large);
  DrawStrokeTextInLine(painter, "by the Quillforge project", cr::kMakerLine, Align::kRight,
                       {QColor(236, 236, 240), 1.1});
  DrawStrokeTextFilling(painter, "PRODUCED BY QUILLFORGE", cr::kProducerLine,
                        {QColor(236, 44, 40), 1.3});
}

void PaintContributors(QImage& image) {
  const layout::Rect box = cr::kContributors;
  // Spreads the lines so that the first starts at the box's top and the last ends at or just above
  // its bottom. With three lines, a box 40 high and glyphs 8 high, the pitch is 32 / 2 = 16. There
  // must be at least two lines, or the divisor is zero.
  const int pitch = (box.height() - kPixelGlyphHeight) / (cr::kContributorLineCount - 1);
  for (int i = 0; i < cr::kContributorLineCount; ++i) {
    const int width = PixelTextWidth(kContributors[i]);
    DrawPixelText(image, kContributors[i], box.left + (box.width() - width) / 2,
                  box.top + pitch * i, qRgb(232, 232, 236));
  }
}

}  // namespace

QImage DrawCredits() {
  QImage image(cr::kWidth, cr::kHeight, QImage::Format_RGB32);
  PaintDarkGrid(image);
  {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    PaintColumnArrows(painter);
    PaintLettering(painter);
  }
  PaintContributors(image);
  return image;
}

}  // namespace quillforge::picturegen
