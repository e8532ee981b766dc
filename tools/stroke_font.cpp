// Lays stroke glyphs out in glyph units, then maps the layout into a pixel box.
#include "tools/stroke_font.h"

#include <QPainterPath>
#include <QPen>
#include <cmath>
#include <limits>
#include <vector>

#include "tools/stroke_glyphs.h"

namespace quillforge::picturegen {

namespace {

using Polyline = std::vector<QPointF>;

// Polylines in glyph units together with the bounds of all their points. The bounds start
// inverted, so the first point sets minimum and maximum at once; they mean something only when the
// text has at least one point.
struct Layout {
  std::vector<Polyline> lines;
  double min_x = std::numeric_limits<double>::max();
  double max_x = std::numeric_limits<double>::lowest();
  double min_y = std::numeric_limits<double>::max();
  double max_y = std::numeric_limits<double>::lowest();
};

// Sets glyphs side by side by shifting only x: a glyph of width 4 puts the next one's origin at 4
// + 1.6 = 5.6. The bounds come from the points, not from the glyph widths, so side bearings and
// the gap added after the last glyph don't count as ink.
Layout LayOut(std::string_view text) {
  Layout layout;
  double pen_x = 0.0;
  for (const char c : text) {
    const StrokeGlyph& glyph = StrokeGlyphFor(c);
    for (const auto& stroke : glyph.strokes) {
      Polyline line;
      for (const QPointF& p : stroke) {
        const QPointF q(p.x() + pen_x, p.y());
        layout.min_x = std::min(layout.min_x, q.x());
        layout.max_x = std::max(layout.max_x, q.x());
        layout.min_y = std::min(layout.min_y, q.y());
        layout.max_y = std::max(layout.max_y, q.y());
        line.push_back(q);
      }
      layout.lines.push_back(line);
    }
    pen_x += glyph.width + kLetterGap;
  }
  return layout;
}

// Strokes the layout after mapping glyph units to pixels as origin + unit * scale.
void Stroke(QPainter& painter, const Layout& layout, QPointF origin, QPointF scale,
            const StrokeStyle& style) {
  // One path holds the whole text, so it is stroked in a single draw. Each polyline opens with
  // moveTo, which keeps separate strokes from being joined; a stroke therefore needs at least one
  // point for front().
  QPainterPath path;
  for (const Polyline& line : layout.lines) {
    const auto map = [&](const QPointF& p) {
      return QPointF(origin.x() + p.x() * scale.x(), origin.y() + p.y() * scale.y());
    };
    path.moveTo(map(line.front()));
    for (std::size_t i = 1; i < line.size(); ++i) path.lineTo(map(line[i]));
  }
  // The hint, brush and pen set here are undone by restore, so the caller's painter state
  // survives.
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(style.colour, style.pen_width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.drawPath(path);
  painter.restore();
}

}  // namespace

// The two axes scale independently, so letter proportions follow the box. The skeleton needs
// extent in both directions, since each scale divides by it.
void DrawStrokeTextFilling(QPainter& painter, std::string_view text, layout::Rect box,
                           const StrokeStyle& style) {
  const Layout layout = LayOut(text);
  // Round caps reach half a pen width past the skeleton, so the skeleton is inset by that much.
  const double half = style.pen_width / 2.0;
  // With a box 100 wide, a pen of 4 and a skeleton 24 units wide, x scales by 96 / 24 = 4.
  const QPointF scale((box.width() - style.pen_width) / (layout.max_x - layout.min_x),
                      (box.height() - style.pen_width) / (layout.max_y - layout.min_y));
  // Subtracting the scaled minimum puts the outermost skeleton point half a pen width inside the
  // box, wherever the layout began.
  const QPointF origin(box.left + half - layout.min_x * scale.x(),
                       box.top + half - layout.min_y * scale.y());
  Stroke(painter, layout, origin, scale, style);
}

void DrawStrokeTextInLine(QPainter& painter, std::string_view text, layout::Rect box, Align align,
                          const StrokeStyle& style) {
  const Layout layout = LayOut(text);
  const double half = style.pen_width / 2.0;
  // One unit for both axes, taken from the fixed cap-to-descender span rather than from the text's
  // own bounds, so texts in boxes of equal height match in size whatever their letters. A box 23
  // high with a pen of 3 gives 20 / 10 = 2 pixels per unit.
  const double unit = (box.height() - style.pen_width) / (kDescenderLine - kCapTop);
  const double ink_width = (layout.max_x - layout.min_x) * unit + style.pen_width;
  double left = box.left;
  // Rounding starts the ink on a whole pixel: a left of 10, width 100 and ink 33 give 43.5, hence
  // 44. Ink wider than the box is not shrunk and runs out of it.
  if (align == Align::kCenter) left = std::round(box.left + (box.width() - ink_width) / 2.0);
  if (align == Align::kRight) left = std::round(box.right - ink_width);
  // x is measured from the ink's left edge, but y from the cap top, so lowercase-only text keeps
  // the common baseline.
  const QPointF origin(left + half - layout.min_x * unit, box.top + half - kCapTop * unit);
  Stroke(painter, layout, origin, QPointF(unit, unit), style);
}

}  // namespace quillforge::picturegen
