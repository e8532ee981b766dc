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
#include "platform/open_dialog.h"
#include "ui/song_field_lines.h"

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

  // The fields the editor keeps of the song, from the song field rows, by their keys as object
  // names for tests ("music", "bpm", "offset", "sample-start", ...); then "chooseMusic",
  // "playSample" and "timing".
  SongFieldLines fields;
  QLineEdit& music;
  QPushButton choose_music{this};
  QPushButton play_sample{this};
  QLabel timing{this};
  platform::OpenDialog music_dialog;

 private:
  void ChooseMusic();

  std::string chart_folder_;
};

}  // namespace quillforge
