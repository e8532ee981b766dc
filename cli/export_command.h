// Running "quillforge export": no window, a message on standard error when it fails.
#pragma once

#include <cstdio>

#include "cli/export_arguments.h"

namespace quillforge {

// Reads the chart file, proposes the settings from the target file (or the defaults) with the
// given ones on top, and exports. Returns the exit status: 0, or 1 after writing
// "quillforge: <message>" to errors when reading or writing fails, or when the chart replaced
// holds what the editor would lose and arguments.replace is not set (nothing is written then).
// What the export says before writing (another chart of the difficulty that stays) goes to
// errors too, one line each, with status 0.
int RunExportCommand(const ExportArguments& arguments, std::FILE* errors);

}  // namespace quillforge
