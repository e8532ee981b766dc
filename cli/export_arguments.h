// What "quillforge export" asks for: the chart, the file to write, and the settings given.
#pragma once

#include <QString>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "formats/difficulty.h"
#include "formats/simfile_format.h"
#include "formats/song_settings.h"

namespace quillforge {

struct ExportArguments {
  // Both as the file system names them.
  std::string chart;
  std::string out;
  SimfileFormat format = SimfileFormat::kSm;  // from out's extension
  // The song fields given, each by its option (--title, --sample-start, ...), numbers as the
  // format writes them; what is not given comes from the target file or the defaults.
  SongSettings song;
  std::array<bool, kSongFieldCount> given{};
  std::optional<Difficulty> difficulty;
  std::optional<int> meter;
  // Replace a chart even where the editor would lose some of its notes.
  bool replace = false;

  bool Given(SongField field) const { return given[static_cast<std::size_t>(field)]; }
  // A field's value where it was given.
  std::optional<std::string> GivenText(SongField field) const;
  std::optional<double> GivenNumber(SongField field) const;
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
