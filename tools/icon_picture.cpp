// The application icon: a tilted sheet of lined paper on a dark-red pad. One design on a 32-unit
// grid, drawn afresh at every size: pixel-crisp in the 16 standard colours up to 32 pixels,
// smoothed above.
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "geometry/layout.h"
#include "tools/pictures.h"
#include "tools/standard_palette.h"

namespace quillforge::picturegen {

namespace {

const QColor kBlack = QColor::fromRgb(0x000000);
const QColor kMaroon = QColor::fromRgb(0x800000);
const QColor kRed = QColor::fromRgb(0xff0000);
const QColor kSilver = QColor::fromRgb(0xc0c0c0);
const QColor kWhite = QColor::fromRgb(0xffffff);
const QColor kBlue = QColor::fromRgb(0x0000ff);

// The pad and the sheet on a 32-unit grid, one unit a pixel in the 32-pixel icon.
const QRect kPad(1, 4, 30, 26);
constexpr int kPadCorner = 3;
constexpr double kSheetAngle = -12.0;
const QPointF kSheetCentre(15.5, 16.5);
const QRectF kSheet(-7.5, -10.0, 15.0, 19.0);
constexpr int kRuleCount = 4;
// Rules closer than this, in pixels, would run together: a small sheet gets fewer.
constexpr double kNarrowestRuleSpacing = 2.0;

// Up to this size the icon is pixel art: no smoothing, every line one pixel wide.
constexpr int kLargestCrispSize = 32;

// Where the design lands at one size: unit pixels per grid unit. A line is one pixel wide in
// pixel art and one unit wide when smoothed; in pixel art the pad's corners lie on whole pixels.
struct Grid {
  double unit;
  bool crisp;

  double At(double units) const { return units * unit; }
  double Line() const { return crisp ? 1.0 : unit; }
  QPen Pen(const QColor& colour) const {
    QPen pen(colour, Line());
    pen.setCosmetic(crisp);
    return pen;
  }
};

void PaintPad(QPainter& painter, const Grid& grid) {
  QRectF pad(grid.At(kPad.x()), grid.At(kPad.y()), grid.At(kPad.width()), grid.At(kPad.height()));
  double corner = grid.At(kPadCorner);
  if (grid.crisp) {
    // The outline covers one line more than the rectangle; its outer edges go to whole pixels,
    // the far ones down, so that the pad keeps the clear row below it.
    const int left = qRound(pad.left());
    const int top = qRound(pad.top());
    const int right = static_cast<int>(grid.At(kPad.x() + kPad.width() + 1));
    const int bottom = static_cast<int>(grid.At(kPad.y() + kPad.height() + 1));
    pad = QRectF(left, top, right - left - 1, bottom - top - 1);
    corner = std::max(1.0, std::floor(corner));
  }
  painter.setPen(grid.Pen(kBlack));
  painter.setBrush(kMaroon);
  painter.drawRoundedRect(pad, corner, corner);
  // A lit top and left edge just inside the outline, which is one line wide.
  const double line = grid.Line();
  const double right = pad.right() - line;
  const double bottom = pad.bottom() - line;
  painter.setPen(grid.Pen(kRed));
  painter.drawLine(QPointF(pad.left() + corner, pad.top() + line),
                   QPointF(right - corner, pad.top() + line));
  painter.drawLine(QPointF(pad.left() + line, pad.top() + corner),
                   QPointF(pad.left() + line, bottom - corner));
}

void PaintSheet(QPainter& painter, const Grid& grid) {
  painter.save();
  painter.translate(grid.At(kSheetCentre.x()), grid.At(kSheetCentre.y()));
  painter.rotate(kSheetAngle);
  const QRectF sheet(grid.At(kSheet.x()), grid.At(kSheet.y()), grid.At(kSheet.width()),
                     grid.At(kSheet.height()));
  const double line = grid.Line();
  painter.setPen(Qt::NoPen);
  painter.setBrush(kBlack);
  painter.drawRect(sheet.translated(line, line));
  painter.setPen(grid.Pen(kSilver));
  painter.setBrush(kWhite);
  painter.drawRect(sheet);
  painter.setPen(grid.Pen(kBlue));
  int rules = kRuleCount;
  while (rules > 1 && sheet.height() / (rules + 1) < kNarrowestRuleSpacing) --rules;
  const double spacing = sheet.height() / (rules + 1);
  for (int i = 1; i <= rules; ++i) {
    const double y = sheet.top() + spacing * i + grid.At(0.5);
    painter.drawLine(QPointF(sheet.left() + grid.At(2), y), QPointF(sheet.right() - grid.At(2), y));
  }
  painter.setPen(grid.Pen(kRed));
  painter.drawLine(QPointF(sheet.left() + grid.At(4), sheet.top() + line),
                   QPointF(sheet.left() + grid.At(4), sheet.bottom() - line));
  painter.restore();
}

// Every opaque pixel is snapped to its nearest standard colour; the painter draws without
// antialiasing, so this only guards against rounding in the rotated sheet.
void SnapToPalette(QImage& image) {
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QRgb p = image.pixel(x, y);
      if (qAlpha(p) < 128) {
        image.setPixel(x, y, qRgba(0, 0, 0, 0));
        continue;
      }
      QRgb best = kStandardPalette[0];
      int best_distance = 1 << 30;
      for (const QRgb c : kStandardPalette) {
        const int dr = qRed(p) - qRed(c);
        const int dg = qGreen(p) - qGreen(c);
        const int db = qBlue(p) - qBlue(c);
        const int distance = dr * dr + dg * dg + db * db;
        if (distance < best_distance) {
          best = c;
          best_distance = distance;
        }
      }
      image.setPixel(x, y, best);
    }
  }
}

}  // namespace

QImage DrawIcon(int size) {
  const bool crisp = size <= kLargestCrispSize;
  QImage image(size, size, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, !crisp);
    const Grid grid{static_cast<double>(size) / layout::icon::kSize, crisp};
    // A pixel-art pen on a whole coordinate fills the pixel below and right of it; a smooth pen
    // is centred on its line, so half a line over puts it where the pixel-art pen lies.
    if (!crisp) painter.translate(grid.Line() / 2, grid.Line() / 2);
    PaintPad(painter, grid);
    PaintSheet(painter, grid);
  }
  if (crisp) SnapToPalette(image);
  return image;
}

}  // namespace quillforge::picturegen
