// Running "quillforge render": the overview's picture of a chart as a PNG file, without a
// display.
#pragma once

#include <cstdio>

#include "cli/render_arguments.h"

namespace quillforge {

// The largest side of a picture, in pixels.
inline constexpr int kLargestPictureSide = 32767;

// Opens the chart as the window would and draws its measures from..to (measure 1 to the last
// line's measure by default) with the window's painter, the measure on show after an open
// framed, and writes the PNG with the safe replace. A song that cannot be read is said and the
// picture drawn without its density. Returns the exit status after writing
// "quillforge: <message>" to errors where there is one: 0; 1 when reading the chart or writing
// the file fails; 2, with the usage line, for measures the chart does not hold, a picture too
// large and an OUT that is a file the command reads (the chart, the simfile beside it).
int RunRenderCommand(const RenderArguments& arguments, std::FILE* errors);

}  // namespace quillforge
