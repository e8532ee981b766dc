// What "quillforge import" asks for: the simfile, the chart file to write, which chart.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <string>
#include <vector>

#include "formats/simfile_import.h"

namespace quillforge {

struct ImportArguments {
  // Both as the file system names them.
  std::string simfile;
  std::string out;
  ChartPick pick;       // --difficulty D or --chart N; neither when the file has one chart
  bool strict = false;  // --strict: refuse anything the chart cannot keep exactly
};

// The usage of the import command, one line.
extern const QString kImportUsage;

// Reads the arguments after "import" (arguments[0] is the program's name, arguments[1]
// "import"); decoded holds the same arguments as Qt decoded them.
struct ParsedImport {
  std::optional<ImportArguments> arguments;
  bool help = false;
  QString error;
};
ParsedImport ParseImportArguments(const std::vector<std::string>& arguments,
                                  const QStringList& decoded);

// Reads --chart's value: a whole number from 1; nothing for anything else.
std::optional<int> ChartNumberArgument(const QString& text);

}  // namespace quillforge
