// The stroke glyph table: each glyph is a few polylines on a small grid.
#pragma once

#include <QPointF>
#include <vector>

namespace quillforge::picturegen {

// Glyph units: the cap top is at y 0, the x-height at y 3, the baseline at y 8 and the descender
// line at y 10. Glyph x runs from 0 to the glyph's width.
inline constexpr double kCapTop = 0.0;
inline constexpr double kDescenderLine = 10.0;
inline constexpr double kLetterGap = 1.6;

struct StrokeGlyph {
  double width;
  std::vector<std::vector<QPointF>> strokes;
};

// The glyph of c; a character without a glyph is a programming error and stops the generator.
const StrokeGlyph& StrokeGlyphFor(char c);

}  // namespace quillforge::picturegen
