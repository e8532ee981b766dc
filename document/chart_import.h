// Reading a .sm, .ssc or .dwi file for an import, shared by the window and the command line.
#pragma once

#include <cstddef>
#include <string>

#include "formats/simfile_import.h"

namespace quillforge {

// The simfile as read: its full path, its text and the dance-single charts it offers.
struct SimfileForImport {
  std::string path;
  std::string text;
  SimfileListing listing;
};

// Whether the name is a simfile's: ".sm", ".ssc" or ".dwi" in any case.
bool IsSimfileName(const std::string& path);

// Reads the file (64 MiB at most) as its extension says and lists its charts. Throws
// SimfileError naming the file (by its full path) and the line where there is one: a file that
// cannot be read, one too large, one the reader refuses, one without a dance-single chart.
SimfileForImport ReadSimfileForImport(const std::string& path);

// The chart file an imported chart is saved to by default: the simfile's name with ".vlk", in
// its folder.
std::string ImportedChartFile(const std::string& simfile_path);

// Writes the lines as a chart file with the save's safe replace; throws OutputFileError.
void WriteChartFile(const std::string& path, const ChartLines& lines);

// What the conversion did not keep exactly, for the user: one line a kind of loss and the first
// chart lines where it happened; empty when nothing was lost.
std::string LossReport(const ImportLosses& losses);

}  // namespace quillforge
