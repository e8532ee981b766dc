// Reduces a picture to an 8-bit palette, the way the editor's pictures are stored.
#pragma once

#include <QImage>

namespace quillforge::picturegen {

// A palette picture of at most max_colours colours chosen by median cut, each pixel mapped to
// its nearest palette colour without dithering. Deterministic: the same picture always gives the
// same palette and the same indices.
QImage ToPalette(const QImage& picture, int max_colours);

}  // namespace quillforge::picturegen
