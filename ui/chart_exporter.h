// Ctrl+E: the export dialog, the form, and the export, remembering the choices of this run.
#pragma once

#include <string>
#include "document/chart_document.h"
#include "document/chart_song.h"
#include "formats/song_settings.h"
#include "platform/save_dialog.h"

class QWidget;

namespace quillforge {

class ChartExporter {
 public:
  ChartExporter();

  // Asks for the file ("脚譜の書き出し"; the chosen filter's format, or that of a typed .sm, .ssc
  // or .dwi extension), reads it if it is there, asks for the settings in the form and exports
  // the document's chart. The form shows the chart's song (its music named from the file's
  // folder, BPM and offset) where it would show the values last used, and in the chart's own
  // simfile ahead of what the file holds. Where the chart replaced holds what the editor would
  // lose, or another chart of the difficulty stays, a box says so first. A cancel anywhere ends
  // it quietly; errors are thrown, with the chart and every file as they were. The file written,
  // if any.
  std::optional<std::string> Run(QWidget* parent, const ChartDocument& document,
                                 const SongValues& song);

  platform::SaveDialog dialog;

 private:
  // Until the first export the dialog proposes the chart file's name with the first filter's
  // extension; after that, the file last chosen.
  bool chosen_ = false;
  SongSettings last_used_;
  // The simfile last proposed because the chart came from it: a newer import proposes its own.
  std::string proposed_target_;
};

}  // namespace quillforge
