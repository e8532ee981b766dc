// What "quillforge export" asks for: the chart, the file to write, and the settings given.
#pragma once

#include <QString>
#include <optional>
#include <string>
#include <vector>

#include "formats/difficulty.h"
#include "formats/simfile_format.h"

namespace quillforge {

struct ExportArguments {
  // Both as the file system names them.
  std::string chart;
  std::string out;
  SimfileFormat format = SimfileFormat::kSm;  // from out's extension
  // Each as given; what is not given comes from the target file or the defaults.
  std::optional<std::string> title;
  std::optional<std::string> artist;
  std::optional<std::string> music;
  std::optional<double> bpm;
  std::optional<double> offset;
  std::optional<double> sample_start;
  std::optional<double> sample_length;
  std::optional<Difficulty> difficulty;
  std::optional<int> meter;
  // Replace a chart even where the editor would lose some of its notes.
  bool replace = false;
};

// The usage of the export command, one line.
extern const QString kExportUsage;

// Reads the arguments after "export" (arguments[0] is the program's name, arguments[1]
// "export"); decoded holds the same arguments as Qt decoded them. The result holds the
// arguments, or a request for help (-h, --help), or one line saying what is wrong and how the
// command is used.
struct ParsedExport {
  std::optional<ExportArguments> arguments;
  bool help = false;
  QString error;
};
ParsedExport ParseExportArguments(const std::vector<std::string>& arguments,
                                  const QStringList& decoded);

}  // namespace quillforge
