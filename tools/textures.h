// The painted surfaces: the orange wood of the surround and the banded texture of the step grid.
#pragma once

#include "tools/colour.h"

namespace quillforge::picturegen {

// The wood grain at a pixel of the background picture.
Rgb WoodAt(int x, int y);

// The step grid's texture at a frame pixel inside the grid interior: the dark red header, the red
// and blue beat bands and the grey foot strip, without separators, arrows or labels.
Rgb GridAt(int x, int y);

}  // namespace quillforge::picturegen
