// Line lettering from our own stroke glyphs, so that no installed font shapes the pictures.
#pragma once

#include <QColor>
#include <QPainter>
#include <string_view>

#include "geometry/layout.h"

namespace quillforge::picturegen {

enum class Align { kLeft, kCenter, kRight };

struct StrokeStyle {
  QColor colour;
  double pen_width;
};

// Stretches the text so that its ink covers exactly the pixels of box.
void DrawStrokeTextFilling(QPainter& painter, std::string_view text, layout::Rect box,
                           const StrokeStyle& style);

// Draws the text at one size: the cap top is the box's top and the descender line its bottom,
// aligned left, centred or right within the box's width.
void DrawStrokeTextInLine(QPainter& painter, std::string_view text, layout::Rect box, Align align,
                          const StrokeStyle& style);

}  // namespace quillforge::picturegen
