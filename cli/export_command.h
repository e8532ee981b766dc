// Running "quillforge export": no window, a message on standard error when it fails.
#pragma once

#include <cstdio>

#include "cli/export_arguments.h"

namespace quillforge {

// Reads the chart file, proposes the settings from the target file (or the defaults) with the
// given ones on top, and exports. Returns the exit status: 0, or 1 after writing
// "quillforge: <message>" to errors when reading or writing fails.
int RunExportCommand(const ExportArguments& arguments, std::FILE* errors);

}  // namespace quillforge
