// The generated pictures, each drawn from scratch by the functions below.
#pragma once

#include <QByteArray>
#include <QImage>
#include <array>

namespace quillforge::picturegen {

// The 240 x 238 background: wood surround, step grid, buttons and label box.
QImage DrawBackground();

// The 140 x 194 credits picture that covers the grid interior in credits mode.
QImage DrawCredits();

// The 128 x 32 strip of arrow images (left, down, up, right); alpha is 0 or 255.
QImage DrawArrowStrip();

// The sizes of the application icon for the desktop's icon theme, in pixels.
inline constexpr std::array<int, 7> kIconSizes{16, 24, 32, 48, 64, 128, 256};

// The application icon, size x size. Up to 32 pixels in the standard 16 colours with alpha 0
// or 255; larger sizes in the same colours with smoothed edges. The run-time icon is the 32.
QImage DrawIcon(int size);

// The README's picture: the background with a few arrows on the grid, at twice the size.
QImage DrawPreview(const QImage& background, const QImage& arrow_strip);

}  // namespace quillforge::picturegen
