// Colours as floating-point RGB, mixed and shaded before they are rounded into a picture.
#pragma once

#include <QColor>
#include <QRgb>
#include <algorithm>
#include <cmath>

namespace quillforge::picturegen {

// Holds channels as doubles on the 0 to 255 scale without clamping them, so a chain of Mix, Scaled
// and Plus may overshoot and come back; limits and rounding apply only in Channel.
struct Rgb {
  double r;
  double g;
  double b;
};

inline Rgb Mix(Rgb a, Rgb b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

inline Rgb Scaled(Rgb c, double factor) {
  return {c.r * factor, c.g * factor, c.b * factor};
}

inline Rgb Plus(Rgb c, double amount) {
  return {c.r + amount, c.g + amount, c.b + amount};
}

// Clamps before rounding: 300 gives 255, -4 gives 0 and 154.25 gives 154.
inline int Channel(double v) {
  return static_cast<int>(std::lround(std::clamp(v, 0.0, 255.0)));
}

inline QRgb ToQRgb(Rgb c) {
  return qRgb(Channel(c.r), Channel(c.g), Channel(c.b));
}

inline QColor ToQColor(Rgb c, int alpha = 255) {
  return QColor(Channel(c.r), Channel(c.g), Channel(c.b), alpha);
}

inline Rgb FromQRgb(QRgb c) {
  return {double(qRed(c)), double(qGreen(c)), double(qBlue(c))};
}

}  // namespace quillforge::picturegen
