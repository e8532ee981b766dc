// The module Quillforge_main: the main window Tfrm_main and the chart it edits.
#pragma once

#include <QKeyEvent>

#include "document/chart_document.h"
#include "document/chart_song.h"
#include "document/settings_song_store.h"
#include "formats/simfile_import.h"
#include "input/pressed_keys.h"
#include "model/chart.h"
#include "platform/bitmap.h"
#include "platform/form.h"
#include "platform/image_list.h"
#include "platform/open_dialog.h"
#include "platform/save_dialog.h"
#include "ui/chart_exporter.h"
#include "ui/chart_player.h"

namespace quillforge {

class Tfrm_main : public platform::Form {
 public:
  // Loads the window definition, then runs FormCreate, which starts the chart afresh.
  explicit Tfrm_main(Chart& chart);

  // The components, in the order of the window definition.
  platform::Bitmap img_main;       // the background picture
  platform::ImageList iml_arrows;  // left, down, up, right, the order of a step mask's bits
  platform::SaveDialog dlg_Close;
  platform::Bitmap img_about;  // the credits picture
  platform::OpenDialog dlg_Open;

  Chart& chart() { return chart_; }
  ChartDocument& document() { return document_; }
  ChartExporter& exporter() { return exporter_; }
  SongKeeper& songs() { return songs_; }
  ChartPlayer& player() { return player_; }

  // At start, before the window shows: offers back unsaved work that an editor left in the
  // journal folder, then records every change of this run in a journal of its own.
  void RecoverUnsavedWork(const std::string& journal_folder);
  // Opens the file named on the command line; a failure shows the error box and the chart
  // stays as it is.
  void OpenStartFile(const std::string& path, const ChartPick& pick = {});

  void FormCreate();
  // A paint request from the system: the whole window is composed again.
  void FormPaint();
  void FormKeyUp(const QKeyEvent& event);
  void HandleLeftButton(int x, int y);
  void HandleRightButton(int x, int y);
  // Composes the whole window from the measure in progress and puts it on the window canvas.
  void DrawFrame();

 protected:
  void OnPaint() override { FormPaint(); }
  void OnKeyDown(const QKeyEvent& event) override;
  void OnKeyUp(const QKeyEvent& event) override { FormKeyUp(event); }
  void OnLeftPress(int x, int y) override { HandleLeftButton(x, y); }
  void OnRightPress(int x, int y) override { HandleRightButton(x, y); }
  void OnFocusOut() override { pressed_keys_.Clear(); }
  void OnFileDrop(const std::string& path) override { OpenChartFile(path); }

 private:
  void DrawStepMask(int row, StepMask mask);
  // Asks before a chart that holds work is replaced; true when it may go.
  bool MayReplaceChart();
  // A chart file opens; a .sm, .ssc or .dwi file imports its chart (pick says which, if given).
  void OpenChartFile(const std::string& path, const ChartPick& pick = {});
  void OpenWithDialog();
  // Shows the journal's failure once a run, in a notice that takes none of the keys typed.
  void ReportJournalFailure();
  // The save's click: the document appends its line and saves through the save dialog; after a
  // write that succeeded the song goes with the chart to the file chosen.
  void SaveChart();
  // After every document call: where the document's file is another than the one the save
  // dialog's proposal and the song were last taken from (an undo or redo of an open, say), the
  // dialog proposes that file, or its first proposal for a chart without one, and the song is
  // that file's. `afresh` takes them again from the same file too (it was opened again).
  void FollowDocumentFile(bool afresh = false);
  // Ctrl+M: the song's form; OK sets the chart's song.
  void EditSong();
  // The song changed (read, set or exported): the player takes it, and a simfile that was
  // refused is named in the error box.
  void SongChanged(const std::optional<std::string>& fault);
  // The cursor line's row: the row being heard while the measure on screen plays.
  int ShownCursorRow() const;

  Chart& chart_;
  ChartDocument document_{chart_};
  ChartExporter exporter_;
  // The off-screen bitmap in which every frame is composed; the window's own, created once.
  platform::Bitmap bmp_frame;
  PressedKeys pressed_keys_;
  SettingsSongStore song_store_;
  SongKeeper songs_{song_store_};
  // The document's file the save dialog's proposal and the song were last taken from.
  std::string followed_file_;
  // What the save dialog proposes for a chart without a file: its first proposal.
  QString first_proposal_;
  ChartPlayer player_{this, [this] { Dispatch([this] { DrawFrame(); }); }};
};

// The chart of this run and its window, which main creates.
extern Chart chart;
extern Tfrm_main* frm_main;

}  // namespace quillforge
