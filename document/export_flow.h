// The export of the document's chart from start to end: which file, which settings, what the
// user is told before anything is written; the window's dialogs only answer its questions.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "formats/simfile_contents.h"
#include "formats/simfile_format.h"
#include "formats/song_settings.h"

namespace quillforge {

class ChartDocument;

// A file for the export's dialog to propose, with its format's filter chosen where one is given.
struct ExportProposal {
  std::string path;  // as the system names it
  std::optional<SimfileFormat> format;
};

// The file the user chose and the format its dialog's filter stands for.
struct ExportChoice {
  std::string path;
  SimfileFormat filter_format = SimfileFormat::kSm;
};

// What the export asks; a cancel anywhere ends it quietly.
class ExportQuestions {
 public:
  virtual ~ExportQuestions() = default;
  // The file to write. Without a proposal the dialog proposes the file last chosen in it.
  virtual std::optional<ExportChoice> AskFile(const std::optional<ExportProposal>& proposal) = 0;
  // The song's settings, starting from `proposed`; `file` is what the target holds, if it is
  // there.
  virtual std::optional<SongSettings> AskSettings(SimfileFormat format,
                                                  const SongSettings& proposed,
                                                  std::optional<FileSongValues> file) = 0;
  // What the export would lose and which chart stays, before anything is written: true writes.
  virtual bool ConfirmWrite(const std::vector<std::string>& lines) = 0;
};

// What the export remembers from one run to the next while the editor runs.
struct ExportMemory {
  // Until the first export the dialog proposes the chart file's name with .sm; after that, the
  // file last chosen.
  bool chosen = false;
  SongSettings last_used;
  // The simfile last proposed because the chart came from it: a newer import proposes its own.
  std::string proposed_target;
};

// Asks for the file (a name with .sm, .ssc or .dwi is written in that format, any other in the
// filter's), reads it if it is there, asks for the settings and exports the document's chart.
// The settings show the chart's song (its music named from the file's folder, BPM and offset)
// where they would show the values last used, and in the chart's own simfile ahead of what the
// file holds. Where the chart replaced holds what the editor would lose, or another chart of the
// difficulty stays, the user is asked first. Errors are thrown, with the chart and every file
// as they were. The file written, if any; the document's song follows it when it is the chart's
// own simfile.
std::optional<std::string> RunExport(ChartDocument& document, ExportQuestions& questions);

}  // namespace quillforge
