// The form that asks for the song's settings before an export: a plain dialog with one field a
// line, OK and ｷｬﾝｾﾙ.
#pragma once

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QSpinBox>
#include <optional>

#include "formats/simfile_contents.h"
#include "formats/simfile_format.h"
#include "formats/song_settings.h"
#include "ui/song_field_lines.h"

namespace quillforge {

class ExportForm : public QDialog {
 public:
  // Shows `proposed`; `file` is what the target holds, if it is there: choosing a difficulty
  // that it has a chart of shows that chart's meter.
  ExportForm(QWidget* parent, SimfileFormat format, const SongSettings& proposed,
             std::optional<FileSongValues> file);

  SongSettings settings() const;

  // OK closes the form only when the settings can be exported; otherwise the error box names
  // what is wrong and the form stays as it is.
  void done(int result) override;

  // The song's fields from the song field rows, by their keys as object names for tests
  // ("title", "bpm", "sample-start", ...); then "difficulty" and "meter".
  SongFieldLines fields;
  QComboBox difficulty{this};
  QSpinBox meter{this};

 private:
  void ShowMeterOfFile();

  SimfileFormat format_;
  std::optional<FileSongValues> file_;
  SongSettings proposed_;
  // The difficulty whose chart's BPM and offset the form shows.
  Difficulty shown_timing_of_;
};

}  // namespace quillforge
