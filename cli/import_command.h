// "quillforge import": a chart of a simfile written as a chart file, without a display.
#pragma once

#include <cstdio>

#include "cli/import_arguments.h"

namespace quillforge {

// Imports the chart and writes it to arguments.out with the chart file's safe replace. What
// was not kept exactly goes to errors; with --strict that refuses the import. Gives the exit
// status: 0 written, 1 a file could not be read or written, the chart is not clear, or --strict
// refused a loss.
int RunImportCommand(const ImportArguments& arguments, std::FILE* errors);

}  // namespace quillforge
