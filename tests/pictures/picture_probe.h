// Helpers for looking at pictures in tests: loading the embedded files, classifying pixels and
// finding where the ink of one kind lies.
#pragma once

#include <QImage>
#include <QString>
#include <functional>
#include <optional>

#include "geometry/layout.h"

namespace quillforge::picture_test {

using PixelTest = std::function<bool(QRgb)>;

// The embedded picture :/assets/<name>, as 32-bit ARGB.
QImage LoadAsset(const QString& name);

int Luminance(QRgb c);
bool IsWhite(QRgb c);  // every channel bright
bool IsLight(QRgb c);  // a light line
bool IsDark(QRgb c);   // a dark line or a black surface
bool IsGrey(QRgb c);   // a mid grey with little colour
bool IsStrongRed(QRgb c);

// The smallest rectangle holding every pixel of area that passes test, if any does.
std::optional<layout::Rect> InkBox(const QImage& image, const layout::Rect& area,
                                   const PixelTest& test);

// True when every pixel of area passes test.
bool All(const QImage& image, const layout::Rect& area, const PixelTest& test);

bool SameRect(const layout::Rect& a, const layout::Rect& b);
std::string Describe(const layout::Rect& r);

// The average colour of one pixel row over the columns first_x <= x < end_x.
struct AverageColour {
  double red;
  double green;
  double blue;
  double luminance() const { return 0.299 * red + 0.587 * green + 0.114 * blue; }
};
AverageColour RowAverage(const QImage& image, int y, int first_x, int end_x);

}  // namespace quillforge::picture_test
