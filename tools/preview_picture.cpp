// The README's picture: a measure with a few steps, composed as the editor composes a frame.
#include <QPainter>
#include <array>

#include "geometry/layout.h"
#include "tools/pictures.h"

namespace quillforge::picturegen {

namespace {

constexpr int kZoom = 2;

struct Step {
  int row;
  int arrow;
};

// A short pattern that shows every arrow and an overlap of neighbouring rows.
constexpr std::array<Step, 7> kSteps{{{1, 0}, {3, 3}, {5, 1}, {7, 2}, {9, 0}, {9, 3}, {13, 2}}};

}  // namespace

QImage DrawPreview(const QImage& background, const QImage& arrow_strip) {
  QImage frame = background.convertToFormat(QImage::Format_ARGB32);
  {
    QPainter painter(&frame);
    for (const Step& step : kSteps) {
      const QRect source(step.arrow * layout::kArrowSize, 0, layout::kArrowSize,
                         layout::kArrowSize);
      painter.drawImage(QPoint(layout::kArrowColumnX[step.arrow], layout::RowTop(step.row)),
                        arrow_strip, source);
    }
    const layout::Rect strip = layout::kBottomStrip;
    const QRect bottom(strip.left, strip.top, strip.width(), strip.height());
    painter.drawImage(bottom.topLeft(), background, bottom);
  }
  return frame.convertToFormat(QImage::Format_RGB32)
      .scaled(frame.size() * kZoom, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

}  // namespace quillforge::picturegen
