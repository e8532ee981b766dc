// The main window: start of the chart, key releases, mouse presses and paint requests.
#include "ui/quillforge_main.h"

#include <cstdint>

#include <QFile>
#include <QFileInfo>

#include "document/chart_import.h"
#include "document/recovery.h"
#include "geometry/layout.h"
#include "input/action.h"
#include "input/key.h"
#include "input/key_bindings.h"
#include "input/key_commands.h"
#include "input/mouse_commands.h"
#include "platform/application.h"
#include "platform/message_dialog.h"
#include "platform/notice.h"
#include "ui/chart_importer.h"
#include "ui/song_form.h"
#include "ui/window_definition.h"

namespace quillforge {

Chart chart;
Tfrm_main* frm_main = nullptr;

namespace {

inline const QString kNewChartQuestion = QStringLiteral("本当に初期化しますか？");
inline const QString kQuitQuestion = QStringLiteral("終了しますか？");
inline const QString kRestoreQuestion =
    QStringLiteral("保存されていない脚譜があります。復元しますか？");

constexpr QRgb kRed = qRgb(255, 0, 0);
constexpr QRgb kWhite = qRgb(255, 255, 255);
constexpr int kLabelPoints = 9;

// Identifies the physical key, so that its release matches its press whatever the modifiers
// and NumLock say by then. Events without a scan code (synthesised ones) fall back to the key
// code, kept apart from every scan code.
std::uint32_t PhysicalKeyId(const QKeyEvent& event) {
  if (event.nativeScanCode() != 0) return event.nativeScanCode();
  return static_cast<std::uint32_t>(event.key()) | 0x80000000u;
}

// The start's question and its error boxes, shown before the main window: centred on the screen.
class StartBoxes : public RecoveryPrompts {
 public:
  bool AskRestore() override {
    return platform::AskOkCancel(nullptr, platform::MessageKind::kConfirmation, kRestoreQuestion);
  }
  void ShowError(const std::string& message) override { platform::ShowErrorBox(nullptr, message); }
};

}  // namespace

Tfrm_main::Tfrm_main(Chart& chart)
    : iml_arrows(layout::kArrowSize, layout::kArrowSize), chart_(chart) {
  Dispatch([this] {
    LoadWindowDefinition(*this);
    FormCreate();
  });
}

void Tfrm_main::FormCreate() {
  chart_ = Chart{};
  platform::Canvas& canvas = WindowCanvas();
  canvas.SetBrushColor(kRed);
  canvas.SetFontSize(kLabelPoints, logicalDpiY());
  canvas.SetFontColor(kWhite);
  bmp_frame.SetSize(layout::kFrame.width(), layout::kFrame.height());
  bmp_frame.canvas().Draw(QPoint(layout::kFrameOrigin.x, layout::kFrameOrigin.y), img_main.image());
  DrawFrame();
}

void Tfrm_main::FormPaint() {
  DrawFrame();
}

void Tfrm_main::OnKeyDown(const QKeyEvent& event) {
  if (event.isAutoRepeat()) return;
  pressed_keys_.Press(PhysicalKeyId(event),
                      KeyFromQt(event.key(), event.modifiers().testFlag(Qt::KeypadModifier)));
}

void Tfrm_main::FormKeyUp(const QKeyEvent& event) {
  if (event.isAutoRepeat()) return;
  const std::optional<Key> key = pressed_keys_.Release(PhysicalKeyId(event));
  if (!key) return;
  const std::optional<Action> action =
      ActionForKey(DefaultKeyBindings(), *key, KeyModifiersFromQt(event.modifiers().toInt()));
  if (action) {
    if (StopsPlayback(*action)) player_.Stop();
    switch (*action) {
      case Action::kPlay:
      case Action::kLoop:
        // The measure on screen: the one in progress, or a committed one gone back to.
        player_.Play(chart_, document_.shown_measure().measure_no, *action == Action::kLoop);
        return;
      case Action::kStop:
        player_.Stop();
        return;
      case Action::kOpen:
        OpenWithDialog();
        break;
      case Action::kExport:
        if (const auto path = exporter_.Run(this, document_, songs_.song().values)) {
          SongChanged(songs_.Exported(*path));
        }
        break;
      case Action::kSongForm:
        EditSong();
        break;
      default:
        document_.Perform(
            CommandForAction(document_.shown_measure(), chart_.measure.measure_no, *action));
        break;
    }
  }
  DrawFrame();
  ReportJournalFailure();
}

bool Tfrm_main::MayReplaceChart() {
  return !document_.HoldsWork() ||
         platform::AskOkCancel(this, platform::MessageKind::kConfirmation, kNewChartQuestion);
}

void Tfrm_main::OpenChartFile(const std::string& path, const ChartPick& pick) {
  player_.Stop();
  if (IsSimfileName(path)) {
    if (!ImportChartFile(this, document_, path, pick, [this] { return MayReplaceChart(); })) {
      return;
    }
  } else {
    if (!MayReplaceChart()) return;
    document_.Open(path);
  }
  dlg_Close.ProposeFile(document_.file_path());
  DrawFrame();
  ReportJournalFailure();
  SongChanged(songs_.ChartOpened(document_.file_path()));
}

void Tfrm_main::EditSong() {
  const std::string chart = document_.file_path();
  SongForm form(this, songs_.song(),
                chart.empty() ? std::string() : QFileInfo(QFile::decodeName(chart.c_str()))
                                                    .absolutePath()
                                                    .toLocal8Bit()
                                                    .toStdString());
  if (form.exec() != QDialog::Accepted) return;
  songs_.SetValues(form.values());
  SongChanged(std::nullopt);
}

void Tfrm_main::SongChanged(const std::optional<std::string>& fault) {
  player_.SetSong(songs_.song());
  if (fault) platform::ShowErrorBox(this, *fault);
}

int Tfrm_main::ShownCursorRow() const {
  const MeasureBuffer& shown = document_.shown_measure();
  return player_.RowHeard(shown.measure_no).value_or(shown.cursor_row);
}

void Tfrm_main::OpenWithDialog() {
  // The folder of the last save or open; before either, the folder the editor started in.
  const QFileInfo last(dlg_Close.file_name);
  const std::optional<std::string> path =
      dlg_Open.Execute(last.isAbsolute() ? last.absolutePath() : QString());
  if (path) OpenChartFile(*path);
}

void Tfrm_main::RecoverUnsavedWork(const std::string& journal_folder) {
  Dispatch([&] {
    StartBoxes boxes;
    StartRecovery(document_, journal_folder, boxes);
    if (!document_.file_path().empty()) {
      dlg_Close.ProposeFile(document_.file_path());
      SongChanged(songs_.ChartOpened(document_.file_path()));
    }
    DrawFrame();
  });
}

void Tfrm_main::ReportJournalFailure() {
  if (const std::optional<std::string> failure = document_.TakeJournalFailure()) {
    platform::ShowNotice(this, *failure);
  }
}

void Tfrm_main::OpenStartFile(const std::string& path, const ChartPick& pick) {
  Dispatch([&] { OpenChartFile(path, pick); });
}

void Tfrm_main::HandleLeftButton(int x, int y) {
  switch (LeftPressCommand(x, y, chart_.measure.about_mode)) {
    case LeftCommand::kMoveWindow:
      StartWindowMove();
      break;
    case LeftCommand::kNewChart:
      player_.Stop();
      if (platform::AskOkCancel(this, platform::MessageKind::kConfirmation, kNewChartQuestion)) {
        document_.New();
      }
      DrawFrame();
      ReportJournalFailure();
      break;
    case LeftCommand::kSaveChart:
      player_.Stop();
      document_.Save(dlg_Close);
      ReportJournalFailure();
      if (!document_.file_path().empty()) {
        songs_.ChartSaved(document_.file_path());
        SongChanged(std::nullopt);
      }
      break;
    case LeftCommand::kNothing:
      break;
  }
}

void Tfrm_main::HandleRightButton(int x, int y) {
  switch (RightPressCommand(x, y)) {
    case RightCommand::kToggleCredits:
      document_.ToggleCredits();
      DrawFrame();
      break;
    case RightCommand::kAskToQuit:
      if (platform::AskOkCancel(this, platform::MessageKind::kWarning, kQuitQuestion)) {
        platform::Terminate();
      }
      break;
  }
}

}  // namespace quillforge
