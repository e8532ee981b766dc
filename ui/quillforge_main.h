// The module Quillforge_main: the main window Tfrm_main, which shows its document's chart.
#pragma once

#include <QKeyEvent>
#include <QTimer>

#include "document/chart_document.h"
#include "document/settings_song_store.h"
#include "formats/simfile_import.h"
#include "input/pressed_keys.h"
#include "keys/key_bindings.h"
#include "model/chart.h"
#include "platform/bitmap.h"
#include "platform/form.h"
#include "platform/image_list.h"
#include "platform/open_dialog.h"
#include "platform/save_dialog.h"
#include "ui/chart_exporter.h"
#include "ui/chart_importer.h"
#include "ui/chart_player.h"
#include "ui/overview_window.h"

namespace quillforge {

class Tfrm_main : public platform::Form {
 public:
  // Loads the window definition, then runs FormCreate, with an empty chart.
  Tfrm_main();

  // The components, in the order of the window definition.
  platform::Bitmap img_main;       // the background picture
  platform::ImageList iml_arrows;  // left, down, up, right, the order of a step mask's bits
  platform::SaveDialog dlg_Close;
  platform::Bitmap img_about;  // the credits picture
  platform::OpenDialog dlg_Open;

  const Chart& chart() const { return document_.chart(); }
  ChartDocument& document() { return document_; }
  // The credits picture in place of the step grid: the window's, not the chart's. While it is
  // shown, "new" and "save" do nothing.
  bool credits_shown() const { return credits_shown_; }
  void ShowCredits(bool shown);
  ChartPlayer& player() { return player_; }
  // Ctrl+G: the overview beside the window, made the first time it is asked for.
  void ToggleOverview();
  OverviewWindow* overview() { return overview_.get(); }

  // At start, before the window shows: offers back unsaved work that an editor left in the
  // journal folder, then records every change of this run in a journal of its own.
  void RecoverUnsavedWork(const std::string& journal_folder);
  // Opens the file named on the command line; a failure shows the error box and the chart
  // stays as it is.
  void OpenStartFile(const std::string& path, const ChartPick& pick = {});
  // The user's keys from the keys file at path (the keypad layout until then); what is wrong in
  // it shows in the notice, and every good line applies.
  void LoadKeys(const std::string& path);
  // The keys in effect from now on.
  void SetKeySettings(const KeySettings& settings);
  const KeySettings& key_settings() const { return key_settings_; }
  const std::vector<KeyBinding>& key_bindings() const { return bindings_; }

  void FormCreate();
  // A paint request from the system: the whole window is composed again.
  void FormPaint();
  void FormKeyUp(const QKeyEvent& event);
  void HandleLeftButton(int x, int y);
  void HandleRightButton(int x, int y);
  // Composes the whole window from the measure in progress and puts it on the window canvas.
  void DrawFrame();
  // What the measure label says: "mes.N", or while the play's speed is not 100 % the number and
  // the speed ("3 70%"), or for a moment after a nudge of the song the value nudged ("+0.012s",
  // "140.01").
  QString LabelText() const;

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
  enum class Redraw { kFrame, kNone };
  // Runs a call into the document, then reacts to what it changed, also when it throws.
  template <typename Call>
  void Change(Call&& call, Redraw redraw = Redraw::kFrame);
  // The one place the window follows the document: the save dialog proposes its file (its first
  // proposal for a chart without one), the player takes its song, the frame is drawn again
  // where asked, a refused simfile shows the error box and the journal's failure the notice.
  void React(Redraw redraw);
  // A chart file opens; a .sm, .ssc or .dwi file imports its chart (pick says which, if given).
  void OpenChartFile(const std::string& path, const ChartPick& pick = {});
  void OpenWithDialog();
  // The save's click: the document appends its line, the dialog asks for the file, the
  // document writes it.
  void SaveChart();
  // Ctrl+M: the song's form; OK sets the chart's song.
  void EditSong();
  // Ctrl+K: the key form; OK writes the keys file and its keys are in effect at once.
  void EditKeys();
  // The cursor line's row: the row being heard while the measure on screen plays.
  int ShownCursorRow() const;
  // The row heard moved, or a play ended: the cursor line and the overview follow.
  void HeardChanged();
  // The song's timing as the overview places the measures.
  SongTiming OverviewTiming() const;
  // A click on a measure of the overview: shown as paging shows it.
  void ShowFromOverview(std::int32_t measure_no);

  SettingsSongStore song_store_;
  ChartDocument document_{&song_store_};
  bool credits_shown_ = false;
  WindowExportQuestions export_questions_{this};
  WindowOpenQuestions open_questions_{this};
  // What the save dialog proposes for a chart without a file: its first proposal.
  QString first_proposal_;
  // The off-screen bitmap in which every frame is composed; the window's own, created once.
  platform::Bitmap bmp_frame;
  PressedKeys pressed_keys_;
  std::string keys_file_;
  KeySettings key_settings_;
  std::vector<KeyBinding> bindings_ = BindingsInEffect(key_settings_);
  ChartPlayer player_{this, [this] { Dispatch([this] { HeardChanged(); }); }};
  std::unique_ptr<OverviewWindow> overview_;
  // The value of the last nudge while the label shows it; the timer ends its moment.
  QString nudged_value_;
  QTimer nudged_value_shown_;
};

// The window of this run, which main creates.
extern Tfrm_main* frm_main;

}  // namespace quillforge
