// The background picture: everything of the window that never changes.
#include <QPainter>
#include <QPainterPath>

#include "geometry/layout.h"
#include "tools/arrow_shape.h"
#include "tools/pictures.h"
#include "tools/pixel_font.h"
#include "tools/stroke_font.h"
#include "tools/textures.h"

namespace quillforge::picturegen {

namespace bg = layout::background;

namespace {

// Builds the picture in layers, each painted over the ones before. Textures, window edge and grid
// lines are written straight into the image's pixels; a QPainter then adds the antialiased arrows,
// logo, buttons and label box, and the beat labels follow as plain pixels. Positions come from
// layout::background, while the colours and line widths are set here.
constexpr Rgb kEdgeLight{255, 226, 182};
constexpr Rgb kEdgeDark{82, 38, 10};
constexpr Rgb kFrameDark{58, 24, 6};
constexpr Rgb kFrameLight{255, 228, 190};
constexpr Rgb kSeparator{240, 232, 226};
constexpr QRgb kWhite = qRgb(255, 255, 255);

// Right and bottom are exclusive: a rectangle from 2 to 5 holds x = 2, 3 and 4. FillRect follows
// the same rule.
bool Inside(const layout::Rect& r, int x, int y) {
  return r.left <= x && x < r.right && r.top <= y && y < r.bottom;
}

QRectF ToRectF(const layout::Rect& r) {
  return QRectF(r.left, r.top, r.width(), r.height());
}

// setPixel needs coordinates inside the image, so r must lie within it; a rectangle without width
// or height paints nothing.
void FillRect(QImage& image, const layout::Rect& r, Rgb colour) {
  for (int y = r.top; y < r.bottom; ++y) {
    for (int x = r.left; x < r.right; ++x) image.setPixel(x, y, ToQRgb(colour));
  }
}

void PaintSurfaces(QImage& image) {
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      image.setPixel(x, y, ToQRgb(Inside(bg::kGridInterior, x, y) ? GridAt(x, y) : WoodAt(x, y)));
    }
  }
}

// A one-pixel raised edge, softened by a half-strength second pixel on each side.
void PaintWindowEdge(QImage& image) {
  const int w = image.width();
  const int h = image.height();
  // Blends with the pixel already there, so the surfaces must be painted first. At t = 0.35 a
  // channel of 100 moving towards 255 becomes 100 + 155 * 0.35 = 154.25, stored as 154.
  const auto shade = [&](int x, int y, Rgb towards, double t) {
    image.setPixel(x, y, ToQRgb(Mix(FromQRgb(image.pixel(x, y)), towards, t)));
  };
  for (int x = 1; x < w - 2; ++x) shade(x, bg::kLightEdgeRow + 1, kEdgeLight, 0.35);
  for (int y = 1; y < h - 2; ++y) shade(bg::kLightEdgeColumn + 1, y, kEdgeLight, 0.35);
  for (int x = 1; x < w - 1; ++x) shade(x, bg::kDarkEdgeRow - 1, kEdgeDark, 0.35);
  for (int y = 1; y < h - 1; ++y) shade(bg::kDarkEdgeColumn - 1, y, kEdgeDark, 0.35);
  // The solid lines come after the soft ones and cover them where they cross. The dark pair comes
  // last, so dark wins wherever a light line meets a dark one.
  FillRect(image, {0, bg::kLightEdgeRow, w, bg::kLightEdgeRow + 1}, kEdgeLight);
  FillRect(image, {bg::kLightEdgeColumn, 0, bg::kLightEdgeColumn + 1, h}, kEdgeLight);
  FillRect(image, {0, bg::kDarkEdgeRow, w, bg::kDarkEdgeRow + 1}, kEdgeDark);
  FillRect(image, {bg::kDarkEdgeColumn, 0, bg::kDarkEdgeColumn + 1, h}, kEdgeDark);
}

void PaintGridLines(QImage& image) {
  // Dark above and left with light below and right is the reverse of the window edge, which makes
  // the grid look sunken.
  FillRect(image, bg::kFrameDarkTop, kFrameDark);
  FillRect(image, bg::kFrameDarkLeft, kFrameDark);
  FillRect(image, bg::kFrameLightBottom, kFrameLight);
  FillRect(image, bg::kFrameLightRight, kFrameLight);
  FillRect(image, bg::kTopSeparator, kSeparator);
  FillRect(image, bg::kBottomSeparator, kSeparator);
}

void PaintHeaderArrows(QPainter& painter) {
  // An inside alpha of 50 out of 255 darkens the texture by about a fifth and still lets it show
  // through.
  const ArrowStyle style{QColor(24, 0, 4), Qt::white, QColor(0, 0, 0, 50), 1.0, 2.2, false};
  for (int i = 0; i < layout::kArrowCount; ++i) {
    PaintArrow(painter, i, ToRectF(bg::kHeaderArrows[i]), style);
  }
}

QPainterPath RoundedBox(const layout::Rect& box, double radius) {
  QPainterPath path;
  path.addRoundedRect(ToRectF(box), radius, radius);
  return path;
}

// A black pill with a faint gloss over its upper half.
void PaintPill(QPainter& painter, const layout::Rect& box) {
  // A radius of half the height turns the ends into half circles.
  painter.fillPath(RoundedBox(box, box.height() / 2.0), Qt::black);
  // For a box 20 high the gloss starts 1.5 below the top and ends at the middle, so it is 8.5
  // high.
  const QRectF inner = ToRectF(box).adjusted(2.0, 1.5, -2.0, -box.height() / 2.0);
  QPainterPath gloss;
  gloss.addRoundedRect(inner, inner.height() / 1.2, inner.height() / 1.2);
  QLinearGradient fade(inner.topLeft(), inner.bottomLeft());
  fade.setColorAt(0.0, QColor(255, 255, 255, 62));
  fade.setColorAt(1.0, QColor(255, 255, 255, 8));
  painter.fillPath(gloss, fade);
}

void PaintButton(QPainter& painter, const layout::Rect& box, const layout::Rect& lettering,
                 const char* text) {
  PaintPill(painter, box);
  DrawStrokeTextFilling(painter, text, lettering, {Qt::white, 2.0});
}

// White line lettering with a one-pixel shadow down and to the right, all inside the logo box.
void PaintLogo(QPainter& painter) {
  constexpr char kProductName[] = "VELK-Quillforge";
  const layout::Rect box = bg::kLogo;
  // The letters give up one pixel at the right and bottom, which leaves room for the shadow's
  // shift. The shadow is drawn first so that the white letters cover it.
  const layout::Rect letters{box.left, box.top, box.right - 1, box.bottom - 1};
  DrawStrokeTextFilling(painter, kProductName, layout::Shifted(letters, 1, 1),
                        {QColor(70, 26, 4, 200), 2.4});
  DrawStrokeTextFilling(painter, kProductName, letters, {Qt::white, 2.4});
}

// The label box's corners are rounded less than the buttons' ends, so that its solid inside, where
// the measure label's text cell falls, reaches close to its edges.
void PaintLabelBox(QPainter& painter) {
  constexpr double kCornerRadius = 5.0;
  painter.fillPath(RoundedBox(bg::kLabelBox, kCornerRadius), Qt::black);
  painter.fillRect(ToRectF(bg::kLabelBoxSolid), Qt::black);
}

void PaintBeatLabels(QImage& image) {
  constexpr const char* kLabels[bg::kBeatCount] = {"1/4", "2/4", "3/4", "4/4"};
  // Beats count from 1 but the array from 0: beat 3 takes kLabels[2], "3/4".
  for (int beat = 1; beat <= bg::kBeatCount; ++beat) {
    const layout::Rect box = bg::BeatLabel(beat);
    DrawPixelText(image, kLabels[beat - 1], box.left, box.top, kWhite);
  }
}

}  // namespace

QImage DrawBackground() {
  QImage image(layout::kClientWidth, layout::kClientHeight, QImage::Format_RGB32);
  PaintSurfaces(image);
  PaintWindowEdge(image);
  PaintGridLines(image);
  {
    // The block ends the painter before PaintBeatLabels writes to the image directly and before
    // the image is returned.
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    PaintHeaderArrows(painter);
    PaintLogo(painter);
    PaintButton(painter, bg::kNewButtonBox, bg::kNewLettering, "new");
    PaintButton(painter, bg::kSaveButtonBox, bg::kSaveLettering, "save");
    PaintLabelBox(painter);
  }
  PaintBeatLabels(image);
  return image;
}

}  // namespace quillforge::picturegen
