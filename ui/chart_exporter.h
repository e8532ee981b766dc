// Ctrl+E: the export dialog, the form, and the export, remembering the choices of this run.
#pragma once

#include "document/chart_document.h"
#include "formats/song_settings.h"
#include "platform/save_dialog.h"

class QWidget;

namespace quillforge {

class ChartExporter {
 public:
  ChartExporter();

  // Asks for the file ("脚譜の書き出し"; the chosen filter's format, or that of a typed .sm, .ssc
  // or .dwi extension), reads it if it is there, asks for the settings in the form and exports
  // the document's chart. Where the chart replaced holds what the editor would lose, or another
  // chart of the difficulty stays, a box says so first. A cancel anywhere ends it quietly;
  // errors are thrown, with the chart and every file as they were.
  void Run(QWidget* parent, const ChartDocument& document);

  platform::SaveDialog dialog;

 private:
  // Until the first export the dialog proposes the chart file's name with the first filter's
  // extension; after that, the file last chosen.
  bool chosen_ = false;
  SongSettings last_used_;
};

}  // namespace quillforge
