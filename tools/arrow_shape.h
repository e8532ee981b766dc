// The outlined step arrow, shared by the arrow images, the grid header and the credits picture.
#pragma once

#include <QColor>
#include <QPainter>
#include <QPolygonF>
#include <QRectF>

namespace quillforge::picturegen {

// Arrow indices follow the bits of a step mask: 0 left, 1 down, 2 up, 3 right.
QPolygonF ArrowOutline(int index, const QRectF& box);

struct ArrowStyle {
  QColor rim;      // along the outer edge
  QColor outline;  // just inside the rim
  QColor inside;   // the rest of the inside; transparent leaves it untouched
  double rim_width;
  double outline_width;
  bool shaft_marks;  // small marks in the outline's colour inside the shaft
};

// Paints the arrow so that nothing of it falls outside box.
void PaintArrow(QPainter& painter, int index, const QRectF& box, const ArrowStyle& style);

}  // namespace quillforge::picturegen
