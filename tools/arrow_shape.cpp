// The arrow is designed once pointing up on a 30-unit grid and turned for the other directions.
#include "tools/arrow_shape.h"

#include <QPainterPath>
#include <QPainterPathStroker>
#include <array>

namespace quillforge::picturegen {

namespace {

constexpr double kGrid = 30.0;

// (across, along) with along measured from the tip: a flat tip, 45-degree head edges, short
// flat barbs and a shaft about half the arrow's width.
constexpr std::array<QPointF, 10> kUpArrow{
    {{13, 0}, {17, 0}, {30, 13}, {30, 16}, {23, 16}, {23, 30}, {7, 30}, {7, 16}, {0, 16}, {0, 13}}};

// Two short bars across the shaft, like the grip marks of a printed arrow.
constexpr std::array<QRectF, 2> kUpMarks{{{13, 18, 4, 2}, {13, 21.5, 4, 2}}};

enum Index { kLeft = 0, kDown = 1, kUp = 2, kRight = 3 };

QPointF Place(int index, double across, double along, const QRectF& box) {
  const double a = across / kGrid;
  const double t = along / kGrid;
  switch (index) {
    case kLeft:
      return {box.left() + t * box.width(), box.top() + a * box.height()};
    case kDown:
      return {box.left() + a * box.width(), box.top() + (1.0 - t) * box.height()};
    case kRight:
      return {box.left() + (1.0 - t) * box.width(), box.top() + a * box.height()};
    default:
      return {box.left() + a * box.width(), box.top() + t * box.height()};
  }
}

QPainterPath InsideBand(const QPainterPath& shape, double width) {
  QPainterPathStroker stroker;
  stroker.setWidth(width * 2.0);
  stroker.setJoinStyle(Qt::MiterJoin);
  stroker.setMiterLimit(8.0);
  return shape.intersected(stroker.createStroke(shape)).simplified();
}

}  // namespace

QPolygonF ArrowOutline(int index, const QRectF& box) {
  QPolygonF polygon;
  for (const QPointF& corner : kUpArrow) {
    polygon << Place(index, corner.x(), corner.y(), box);
  }
  return polygon;
}

void PaintArrow(QPainter& painter, int index, const QRectF& box, const ArrowStyle& style) {
  QPainterPath shape;
  shape.addPolygon(ArrowOutline(index, box));
  shape.closeSubpath();
  painter.save();
  painter.setPen(Qt::NoPen);
  if (style.inside.alpha() > 0) painter.fillPath(shape, style.inside);
  painter.fillPath(InsideBand(shape, style.rim_width + style.outline_width), style.outline);
  painter.fillPath(InsideBand(shape, style.rim_width), style.rim);
  if (style.shaft_marks) {
    for (const QRectF& mark : kUpMarks) {
      const QPointF a = Place(index, mark.left(), mark.top(), box);
      const QPointF b = Place(index, mark.right(), mark.bottom(), box);
      painter.fillRect(QRectF(a, b).normalized(), style.outline);
    }
  }
  painter.restore();
}

}  // namespace quillforge::picturegen
