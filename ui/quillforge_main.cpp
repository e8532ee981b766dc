// The main window: start of the chart, key releases, mouse presses and paint requests.
#include "ui/quillforge_main.h"

#include <cstdint>

#include <QFile>
#include <QFileInfo>

#include "document/export_flow.h"
#include "document/open_flow.h"
#include "document/recovery.h"
#include "document/song_nudge.h"
#include "geometry/layout.h"
#include "input/key.h"
#include "input/key_commands.h"
#include "input/mouse_commands.h"
#include "keys/action.h"
#include "keys/key_bindings.h"
#include "keys/keys_file.h"
#include "platform/application.h"
#include "platform/message_dialog.h"
#include "platform/notice.h"
#include "ui/key_form.h"
#include "ui/song_form.h"
#include "ui/window_definition.h"
#include "ui/window_texts.h"

namespace quillforge {

Tfrm_main* frm_main = nullptr;

namespace {

inline const QString kQuitQuestion = QStringLiteral("終了しますか？");
inline const QString kRestoreQuestion =
    QStringLiteral("保存されていない脚譜があります。復元しますか？");

constexpr QRgb kRed = qRgb(255, 0, 0);
constexpr QRgb kWhite = qRgb(255, 255, 255);
constexpr int kLabelPoints = 9;
// How long the label shows a nudged value before the measure again: long enough to read it.
constexpr int kNudgedValueMilliseconds = 1500;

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

Tfrm_main::Tfrm_main() : iml_arrows(layout::kArrowSize, layout::kArrowSize) {
  Dispatch([this] {
    LoadWindowDefinition(*this);
    FormCreate();
  });
}

void Tfrm_main::FormCreate() {
  first_proposal_ = dlg_Close.file_name;
  nudged_value_shown_.setSingleShot(true);
  nudged_value_shown_.setInterval(kNudgedValueMilliseconds);
  QObject::connect(&nudged_value_shown_, &QTimer::timeout, this, [this] {
    nudged_value_.clear();
    DrawFrame();
  });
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

template <typename Call>
void Tfrm_main::Change(Call&& call, Redraw redraw) {
  try {
    call();
  } catch (...) {
    React(redraw);
    throw;
  }
  React(redraw);
}

void Tfrm_main::React(Redraw redraw) {
  DocumentChanges changes = document_.TakeChanges();
  if (changes.file) {
    const std::string& file = document_.file_path();
    if (file.empty()) {
      dlg_Close.ProposeFile(first_proposal_);
    } else {
      dlg_Close.ProposeFile(file);
    }
  }
  if (changes.song) player_.SetSong(document_.song());
  if (overview_ && overview_->isVisible()) {
    if (changes.song) {
      const SongTiming timing = OverviewTiming();
      overview_->SetTiming(&timing);
    }
    overview_->Follow(document_, changes);
  }
  if (redraw == Redraw::kFrame) DrawFrame();
  for (const std::string& error : changes.errors) platform::ShowErrorBox(this, error);
  if (changes.journal_failure) platform::ShowNotice(this, *changes.journal_failure);
}

void Tfrm_main::OnKeyDown(const QKeyEvent& event) {
  if (event.isAutoRepeat()) return;
  pressed_keys_.Press(PhysicalKeyId(event),
                      KeyOfEvent(event.nativeScanCode(), event.key(),
                                 event.modifiers().testFlag(Qt::KeypadModifier)));
}

void Tfrm_main::FormKeyUp(const QKeyEvent& event) {
  if (event.isAutoRepeat()) return;
  const std::optional<Key> key = pressed_keys_.Release(PhysicalKeyId(event));
  if (!key) return;
  const std::optional<Action> action =
      ActionForKey(bindings_, *key, KeyModifiersFromQt(event.modifiers().toInt()));
  if (action) {
    if (StopsPlayback(*action)) player_.Stop();
    // Any other action ends the nudged value's moment.
    nudged_value_.clear();
    nudged_value_shown_.stop();
    switch (*action) {
      case Action::kPlay:
      case Action::kLoop:
        // The measure on screen: the one in progress, or a committed one gone back to.
        player_.Play(
            [this](std::int32_t measure_no) { return document_.StepsOfMeasure(measure_no); },
            document_.shown_measure().measure_no, *action == Action::kLoop);
        return;
      case Action::kStop:
        player_.Stop();
        return;
      case Action::kSpeedDown:
      case Action::kSpeedUp:
        player_.StepSpeed(*action == Action::kSpeedUp);
        break;
      case Action::kOpen:
        OpenWithDialog();
        break;
      case Action::kExport:
        Change([this] { RunExport(document_, export_questions_); }, Redraw::kNone);
        break;
      case Action::kSongForm:
        EditSong();
        break;
      case Action::kKeyForm:
        EditKeys();
        break;
      case Action::kOverview:
        ToggleOverview();
        break;
      default: {
        EditorCommand command = CommandForAction(document_.shown_measure(),
                                                 document_.chart().measure.measure_no, *action);
        const auto* nudged = std::get_if<SongNudge>(&command);
        const std::optional<SongNudge> nudge =
            nudged != nullptr ? std::optional(*nudged) : std::nullopt;
        Change([&] { document_.Perform(std::move(command)); }, Redraw::kNone);
        if (nudge) {
          // The value as it stands, also when the nudge was refused at its limit.
          nudged_value_ = QString::fromStdString(NudgeLabel(document_.song().values, *nudge));
          nudged_value_shown_.start();
        }
        break;
      }
    }
  }
  // Every key but the playing ones draws the frame once, those without an action too.
  DrawFrame();
  // A slower play of the measure now shown is made ready while the author looks at it.
  player_.Prepare(document_.shown_measure().measure_no);
}

void Tfrm_main::LoadKeys(const std::string& path) {
  keys_file_ = path;
  LoadedKeys loaded = LoadKeysFile(path);
  SetKeySettings(loaded.settings);
  if (loaded.message) platform::ShowNotice(this, *loaded.message);
}

void Tfrm_main::SetKeySettings(const KeySettings& settings) {
  key_settings_ = settings;
  bindings_ = BindingsInEffect(key_settings_);
}

void Tfrm_main::OpenChartFile(const std::string& path, const ChartPick& pick) {
  player_.Stop();
  Change([&] { OpenFile(document_, path, open_questions_, pick); });
}

void Tfrm_main::EditSong() {
  const std::string chart = document_.file_path();
  bool sampled = false;
  SongForm form(
      this, document_.song(),
      chart.empty()
          ? std::string()
          : QFileInfo(QFile::decodeName(chart.c_str())).absolutePath().toLocal8Bit().toStdString(),
      [this, &sampled](double start, double length) {
        sampled = true;
        player_.PlaySample(start, length);
      });
  const int answer = form.exec();
  // The song list's part is heard while the form is open; a play from before it goes on.
  if (sampled) player_.Stop();
  if (answer != QDialog::Accepted) return;
  Change([&] { document_.SetSongValues(form.values()); }, Redraw::kNone);
}

void Tfrm_main::EditKeys() {
  const std::string path = keys_file_.empty() ? DefaultKeysFilePath() : keys_file_;
  KeyForm form(this, key_settings_,
               [&path](const KeySettings& settings) { SaveKeysFile(path, settings); });
  if (form.exec() != QDialog::Accepted) return;
  SetKeySettings(form.settings());
}

void Tfrm_main::ToggleOverview() {
  if (!overview_) {
    overview_ = std::make_unique<OverviewWindow>(this, [this](std::int32_t measure_no) {
      Dispatch([this, measure_no] { ShowFromOverview(measure_no); });
    });
  }
  if (!overview_->isVisible()) {
    const SongTiming timing = OverviewTiming();
    overview_->Reset(document_, &timing);
    HeardChanged();
  }
  overview_->Toggle();
}

SongTiming Tfrm_main::OverviewTiming() const {
  return TimingOf(document_.song()).timing;
}

void Tfrm_main::ShowFromOverview(std::int32_t measure_no) {
  player_.Stop();
  Change([&] { document_.Show(measure_no); });
}

void Tfrm_main::HeardChanged() {
  DrawFrame();
  if (!overview_ || !overview_->isVisible()) return;
  const std::int32_t shown = document_.shown_measure().measure_no;
  const std::optional<int> row = player_.RowHeard(shown);
  overview_->SetHeard(row ? std::optional(shown) : std::nullopt, row.value_or(kFirstRow));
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

void Tfrm_main::SaveChart() {
  player_.Stop();
  // The line appended leaves the screen as it is.
  Change(
      [this] {
        document_.AppendLineForSave();
        if (const std::optional<std::string> path = dlg_Close.Execute()) document_.Save(*path);
      },
      Redraw::kNone);
}

void Tfrm_main::RecoverUnsavedWork(const std::string& journal_folder) {
  Dispatch([&] {
    StartBoxes boxes;
    Change([&] { StartRecovery(document_, journal_folder, boxes); });
  });
}

void Tfrm_main::OpenStartFile(const std::string& path, const ChartPick& pick) {
  Dispatch([&] { OpenChartFile(path, pick); });
}

void Tfrm_main::HandleLeftButton(int x, int y) {
  switch (LeftPressCommand(x, y, credits_shown_)) {
    case LeftCommand::kMoveWindow:
      StartWindowMove();
      break;
    case LeftCommand::kNewChart:
      player_.Stop();
      if (platform::AskOkCancel(this, platform::MessageKind::kConfirmation, kNewChartQuestion)) {
        Change([this] { document_.New(); });
      } else {
        DrawFrame();
      }
      break;
    case LeftCommand::kSaveChart:
      SaveChart();
      break;
    case LeftCommand::kNothing:
      break;
  }
}

void Tfrm_main::ShowCredits(bool shown) {
  Dispatch([&] {
    credits_shown_ = shown;
    DrawFrame();
  });
}

void Tfrm_main::HandleRightButton(int x, int y) {
  switch (RightPressCommand(x, y)) {
    case RightCommand::kToggleCredits:
      ShowCredits(!credits_shown_);
      break;
    case RightCommand::kAskToQuit:
      if (platform::AskOkCancel(this, platform::MessageKind::kWarning, kQuitQuestion)) {
        platform::Terminate();
      }
      break;
  }
}

}  // namespace quillforge
