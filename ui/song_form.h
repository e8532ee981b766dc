// Ctrl+M: the song's form. The music file (typed, or chosen in a dialog that lists audio files),
// the BPM, the offset and the song list's part of the music are edited; the simfile's BPM changes
// and stops are shown, not edited. The music's tempo and first beat can be looked for; choosing
// one of the tempos found fills the BPM and the offset.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <functional>
#include <string>
#include <vector>

#include "document/chart_song.h"
#include "platform/open_dialog.h"
#include "sync/tempo_search.h"
#include "ui/song_field_lines.h"

namespace quillforge {

class SongForm : public QDialog {
 public:
  // chart_folder: where the chart's simfile would be, which names the music relative to it;
  // empty for an unsaved chart. play_part plays the song list's part of the music as the form
  // holds it (start and length in seconds); without one the form has no such button. decode
  // reads the music for the tempo search (the music decoder's; a test's stand-in).
  SongForm(QWidget* parent, const ChartSong& song, std::string chart_folder,
           std::function<void(double start, double length)> play_part = {},
           TempoSearch::DecodeFunction decode = {});

  // The values as the form holds them; the music as a full path.
  SongValues values() const;

  // OK closes the form only when the values could be exported to the chart's simfile;
  // otherwise the error box names what is wrong and the form stays as it is. Closing abandons a
  // tempo search under way.
  void done(int result) override;

  // The fields the editor keeps of the song, from the song field rows, by their keys as object
  // names for tests ("music", "bpm", "offset", "sample-start", ...); then "chooseMusic",
  // "playSample" and "timing"; the tempo search's "detectTempo" (starts a search, a new one
  // while one runs), "cancelDetection", "detectionProgress", "tempoChoices" (the best first,
  // then double, half, half a beat later) and "detectionStatus".
  SongFieldLines fields;
  QLineEdit& music;
  QPushButton choose_music{this};
  QPushButton play_sample{this};
  QLabel timing{this};
  platform::OpenDialog music_dialog;
  QPushButton detect_tempo{this};
  QPushButton cancel_detection{this};
  QProgressBar detection_progress{this};
  QListWidget tempo_choices{this};
  QLabel detection_status{this};

 private:
  void ChooseMusic();
  void DetectTempo();
  void CancelDetection();
  void ShowDetecting(bool detecting);
  void ShowTempos(const TempoResult& result);
  void ChooseTempo(int row);

  std::string chart_folder_;
  std::vector<TempoCandidate> tempos_;
  // Last, so that it goes first: nothing is heard of a search once the widgets are gone.
  TempoSearch search_;
};

}  // namespace quillforge
