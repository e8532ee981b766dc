// Pixel classification and ink boxes shared by the picture tests.
#include "tests/pictures/picture_probe.h"

#include <algorithm>
#include <string>

namespace quillforge::picture_test {

// A name that matches no embedded file gives a null image, and converting that keeps it null, so
// the caller sees a null picture and no error.
QImage LoadAsset(const QString& name) {
  return QImage(QStringLiteral(":/assets/") + name).convertToFormat(QImage::Format_ARGB32);
}

// qGray weighs green most and blue least: full blue (0, 0, 255) comes out at 39 and so counts as
// dark.
int Luminance(QRgb c) {
  return qGray(c);
}

bool IsWhite(QRgb c) {
  // The weakest channel decides: (255, 255, 200) fails here, though its luminance of 246 passes
  // IsLight.
  return std::min({qRed(c), qGreen(c), qBlue(c)}) > 200;
}

bool IsLight(QRgb c) {
  return Luminance(c) > 190;
}

bool IsDark(QRgb c) {
  return Luminance(c) < 80;
}

bool IsGrey(QRgb c) {
  const int spread =
      std::max({qRed(c), qGreen(c), qBlue(c)}) - std::min({qRed(c), qGreen(c), qBlue(c)});
  // Brightness has a lower bound only, so pure white, with spread 0, passes too.
  return spread < 24 && Luminance(c) > 100;
}

bool IsStrongRed(QRgb c) {
  return qRed(c) > 150 && qGreen(c) < 100 && qBlue(c) < 100;
}

std::optional<layout::Rect> InkBox(const QImage& image, const layout::Rect& area,
                                   const PixelTest& test) {
  std::optional<layout::Rect> box;
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) {
      if (!test(image.pixel(x, y))) continue;
      if (!box) {
        // The first hit seeds the box. Right and bottom are exclusive, hence the + 1: a single hit
        // at (3, 5) gives {3, 5, 4, 6}.
        box = layout::Rect{x, y, x + 1, y + 1};
      } else {
        box = layout::Rect{std::min(box->left, x), std::min(box->top, y),
                           std::max(box->right, x + 1), std::max(box->bottom, y + 1)};
      }
    }
  }
  return box;
}

// Stops at the first pixel that fails; an area without pixels passes.
bool All(const QImage& image, const layout::Rect& area, const PixelTest& test) {
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) {
      if (!test(image.pixel(x, y))) return false;
    }
  }
  return true;
}

bool SameRect(const layout::Rect& a, const layout::Rect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

std::string Describe(const layout::Rect& r) {
  // Prints the last column and row inside the box: left 3 and right 7 read "x 3..6".
  return "x " + std::to_string(r.left) + ".." + std::to_string(r.right - 1) + ", y " +
         std::to_string(r.top) + ".." + std::to_string(r.bottom - 1);
}

AverageColour RowAverage(const QImage& image, int y, int first_x, int end_x) {
  AverageColour sum{0, 0, 0};
  for (int x = first_x; x < end_x; ++x) {
    const QRgb c = image.pixel(x, y);
    sum.red += qRed(c);
    sum.green += qGreen(c);
    sum.blue += qBlue(c);
  }
  // A double, so the averages keep their fractions. end_x must lie beyond first_x, or this divides
  // zero by zero.
  const double n = end_x - first_x;
  return {sum.red / n, sum.green / n, sum.blue / n};
}

}  // namespace quillforge::picture_test
