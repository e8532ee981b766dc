// Ctrl+M: the song's form. The music file (typed, or chosen in a dialog that lists audio files),
// the BPM, the offset and the song list's part of the music are edited; the simfile's BPM changes
// and stops are shown, not edited.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <string>

#include "document/chart_song.h"
#include "platform/decimal_spin_box.h"
#include "platform/open_dialog.h"

namespace quillforge {

class SongForm : public QDialog {
 public:
  // chart_folder: where the chart's simfile would be, which names the music relative to it;
  // empty for an unsaved chart. play_part plays the song list's part of the music as the form
  // holds it (start and length in seconds); without one the form has no such button.
  SongForm(QWidget* parent, const ChartSong& song, std::string chart_folder,
           std::function<void(double start, double length)> play_part = {});

  // The values as the form holds them; the music as a full path.
  SongValues values() const;

  // OK closes the form only when the values could be exported to the chart's simfile;
  // otherwise the error box names what is wrong and the form stays as it is.
  void done(int result) override;

  // By their object names for tests: "music", "chooseMusic", "bpm", "offset", "sample_start",
  // "sample_length", "playSample", "timing".
  QLineEdit music{this};
  QPushButton choose_music{this};
  platform::DecimalSpinBox bpm;
  platform::DecimalSpinBox offset;
  platform::DecimalSpinBox sample_start;
  platform::DecimalSpinBox sample_length;
  QPushButton play_sample{this};
  QLabel timing{this};
  platform::OpenDialog music_dialog;

 private:
  void ChooseMusic();

  std::string chart_folder_;
};

}  // namespace quillforge
