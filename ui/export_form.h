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
#include "platform/decimal_spin_box.h"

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

  // The fields, by their object names for tests: "title", "artist", "music", "bpm", "offset",
  // "sample_start", "sample_length", "difficulty", "meter".
  QLineEdit title{this};
  QLineEdit artist{this};
  QLineEdit music{this};
  platform::DecimalSpinBox bpm;
  platform::DecimalSpinBox offset;
  platform::DecimalSpinBox sample_start;
  platform::DecimalSpinBox sample_length;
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
