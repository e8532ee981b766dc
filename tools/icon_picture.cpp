// The application icon: a tilted sheet of lined paper on a dark-red pad, in the 16 standard
// colours.
#include <QPainter>
#include <QPainterPath>

#include "tools/pictures.h"
#include "tools/standard_palette.h"
#include "ui/layout.h"

namespace quillforge::picturegen {

namespace {

const QColor kBlack = QColor::fromRgb(0x000000);
const QColor kMaroon = QColor::fromRgb(0x800000);
const QColor kRed = QColor::fromRgb(0xff0000);
const QColor kSilver = QColor::fromRgb(0xc0c0c0);
const QColor kWhite = QColor::fromRgb(0xffffff);
const QColor kBlue = QColor::fromRgb(0x0000ff);

// The pad and the sheet on a 32-pixel grid.
const QRect kPad(1, 4, 30, 26);
constexpr int kPadCorner = 3;
constexpr double kSheetAngle = -12.0;
const QPointF kSheetCentre(15.5, 16.5);
const QRectF kSheet(-7.5, -10.0, 15.0, 19.0);
constexpr int kRuleCount = 4;

void PaintPad(QPainter& painter) {
  painter.setPen(kBlack);
  painter.setBrush(kMaroon);
  painter.drawRoundedRect(kPad, kPadCorner, kPadCorner);
  // A lit top and left edge just inside the outline.
  painter.setPen(kRed);
  painter.drawLine(kPad.left() + kPadCorner, kPad.top() + 1, kPad.right() - kPadCorner,
                   kPad.top() + 1);
  painter.drawLine(kPad.left() + 1, kPad.top() + kPadCorner, kPad.left() + 1,
                   kPad.bottom() - kPadCorner);
}

void PaintSheet(QPainter& painter) {
  painter.save();
  painter.translate(kSheetCentre);
  painter.rotate(kSheetAngle);
  painter.setPen(Qt::NoPen);
  painter.setBrush(kBlack);
  painter.drawRect(kSheet.translated(1.0, 1.0));
  painter.setPen(kSilver);
  painter.setBrush(kWhite);
  painter.drawRect(kSheet);
  painter.setPen(kBlue);
  const double spacing = kSheet.height() / (kRuleCount + 1);
  for (int i = 1; i <= kRuleCount; ++i) {
    const double y = kSheet.top() + spacing * i + 0.5;
    painter.drawLine(QPointF(kSheet.left() + 2, y), QPointF(kSheet.right() - 2, y));
  }
  painter.setPen(kRed);
  painter.drawLine(QPointF(kSheet.left() + 4, kSheet.top() + 1),
                   QPointF(kSheet.left() + 4, kSheet.bottom() - 1));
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

QImage DrawIcon() {
  QImage image(layout::icon::kSize, layout::icon::kSize, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    PaintPad(painter);
    PaintSheet(painter);
  }
  SnapToPalette(image);
  return image;
}

}  // namespace quillforge::picturegen
