// The generated pictures, each drawn from scratch by the functions below.
#pragma once

#include <QByteArray>
#include <QImage>

namespace quillforge::picturegen {

// The 240 x 238 background: wood surround, step grid, buttons and label box.
QImage DrawBackground();

// The 140 x 194 credits picture that covers the grid interior in credits mode.
QImage DrawCredits();

// The 128 x 32 strip of arrow images (left, down, up, right); alpha is 0 or 255.
QImage DrawArrowStrip();

// The 32 x 32 application icon in the standard 16 colours; alpha is 0 or 255.
QImage DrawIcon();

// The README's picture: the background with a few arrows on the grid, at twice the size.
QImage DrawPreview(const QImage& background, const QImage& arrow_strip);

}  // namespace quillforge::picturegen
