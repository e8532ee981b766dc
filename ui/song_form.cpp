// The song form's fields, its music dialog, and its checks on OK: those of the export form.
#include "ui/song_form.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <filesystem>

#include "formats/decimal_text.h"
#include "formats/song_field_table.h"
#include "platform/error_box.h"
#include "platform/ok_cancel_buttons.h"
#include "sync/tempo_texts.h"

namespace quillforge {
namespace {

inline const QString kFormTitle = QStringLiteral("曲の設定");
inline const QString kChooseMusic = QStringLiteral("参照...");
// Plays the song list's part of the music.
inline const QString kPlaySample = QStringLiteral("試聴");
inline const QString kTimingLabel = QStringLiteral("BPM の変化と停止");
inline const QString kNoTimingChanges = QStringLiteral("なし");
inline const QString kMusicDialogTitle = QStringLiteral("曲ﾌｧｲﾙを開く");
// The formats the decoder reads, and any file.
inline const QStringList kMusicFilters{
    QStringLiteral("音声ﾌｧｲﾙ (*.ogg *.mp3 *.wav *.flac *.opus) "
                   "(*.ogg *.oga *.mp3 *.wav *.flac *.opus)"),
    QStringLiteral("すべてのﾌｧｲﾙ (*.*) (*)")};
// The tempo search.
inline const QString kDetectionLabel = QStringLiteral("ﾃﾝﾎﾟ");
inline const QString kDetectTempo = QStringLiteral("自動検出");
inline const QString kCancelDetection = QStringLiteral("中止");
inline const QString kDetecting = QStringLiteral("曲のﾃﾝﾎﾟと最初の拍を探しています...");
inline const QString kDetectionCancelled = QStringLiteral("中止しました");
inline const QString kNoMusicToDetect = QStringLiteral("曲ﾌｧｲﾙを指定してください");
inline const QString kChooseATempo = QStringLiteral("選ぶと BPM とｵﾌｾｯﾄに入ります");
// "140.000 BPM, ｵﾌｾｯﾄ -0.123 秒 (最適)".
inline const QString kTempoChoice = QStringLiteral("%1 BPM, ｵﾌｾｯﾄ %2 秒 (%3)");
// One row for each kind that KindText names. The list's fixed height is worked out from this
// number, so it has to grow with the kinds.
constexpr int kTempoChoiceRows = 4;

// The switch has no default, so a compiler that checks enum switches can point out a kind without
// a text. A value outside the enum falls through to the empty string.
QString KindText(TempoKind kind) {
  switch (kind) {
    case TempoKind::kBest:
      return QStringLiteral("最適");
    case TempoKind::kDouble:
      return QStringLiteral("倍");
    case TempoKind::kHalf:
      return QStringLiteral("半分");
    case TempoKind::kHalfBeatLater:
      return QStringLiteral("半拍後");
  }
  return {};
}

// Six decimals, as .sm and .ssc keep them.
constexpr int kDecimals = 6;
constexpr int kTextFieldWidth = 280;

QString Number(double value) {
  return QString::fromStdString(FormatShortDecimal(value));
}

// "BPM 75 (拍 16)" and "停止 0.5 秒 (拍 8)", one a line, in beat order within each kind.
QString TimingText(const ChartSong& song) {
  QStringList lines;
  for (const BeatValue& change : song.bpm_changes) {
    // A change to 75 at beat 16 reads "拍 16: BPM 75". The lines follow the order of the song's
    // lists; nothing is sorted here.
    lines << QStringLiteral("拍 %1: BPM %2").arg(Number(change.beat), Number(change.value));
  }
  for (const BeatValue& stop : song.stops) {
    lines << QStringLiteral("拍 %1: 停止 %2 秒").arg(Number(stop.beat), Number(stop.value));
  }
  return lines.isEmpty() ? kNoTimingChanges : lines.join('\n');
}

// The 8-bit form of a file name that the std::string paths use; QFile::decodeName is the way back
// to a QString.
std::string LocalPath(const QString& text) {
  return QFile::encodeName(text).toStdString();
}

}  // namespace

// The members are built in the order the header declares them: fields before music, which is a
// reference to one of its text fields, and search_ after all the widgets its listener writes to.
// Changing that order would leave the reference or the callbacks with objects not yet built.
SongForm::SongForm(QWidget* parent, const ChartSong& song, std::string chart_folder,
                   std::function<void(double start, double length)> play_part,
                   TempoSearch::DecodeFunction decode)
    : QDialog(parent),
      fields(this, KeptByTheEditor, [](SongField) { return kDecimals; }),
      music(fields.text(SongField::kMusic)),
      chart_folder_(std::move(chart_folder)),
      search_(TempoSearch::Listener{.progressed =
                                        [this](double done) {
                                          // The share done becomes a whole percentage for the
                                          // bar's range of 0 to 100. The cast cuts off the
                                          // fraction, so the added 0.5 rounds to the nearest:
                                          // 0.426 gives 43.1 and shows as 43.
                                          detection_progress.setValue(
                                              static_cast<int>(done * 100 + 0.5));
                                        },
                                    .found =
                                        [this](const TempoResult& result) {
                                          ShowDetecting(false);
                                          ShowTempos(result);
                                        },
                                    .failed =
                                        [this](const QString& message) {
                                          ShowDetecting(false);
                                          detection_status.setText(message);
                                        }},
              this, std::move(decode)) {
  setWindowTitle(kFormTitle);
  choose_music.setObjectName("chooseMusic");
  play_sample.setObjectName("playSample");
  timing.setObjectName("timing");

  // Named as the chart's simfile names it: from the chart's folder where it lies inside.
  music.setText(QFile::decodeName(
      (chart_folder_.empty() ? song.values.music : MusicText(song.values.music, chart_folder_))
          .c_str()));
  music.setMinimumWidth(kTextFieldWidth);
  choose_music.setText(kChooseMusic);
  fields.ShowNumbers(song.values);
  timing.setText(TimingText(song));
  timing.setTextInteractionFlags(Qt::TextSelectableByMouse);
  music_dialog.title = kMusicDialogTitle;
  music_dialog.filters = kMusicFilters;
  music_dialog.SetParent(this);
  QObject::connect(&choose_music, &QPushButton::clicked, this, [this] { ChooseMusic(); });
  play_sample.setText(kPlaySample);
  // Has to come before the connection below, which moves play_part away. The button is added to
  // the layout in either case and is merely hidden when there is nothing to call.
  play_sample.setVisible(static_cast<bool>(play_part));
  QObject::connect(&play_sample, &QPushButton::clicked, this,
                   [this, play = std::move(play_part)] {
                     if (play) {
                       // Read at the click, not when the form opens, so the part played follows
                       // edits that OK has not yet accepted.
                       play(fields.number(SongField::kSampleStart).value(),
                            fields.number(SongField::kSampleLength).value());
                     }
                   });

  detect_tempo.setObjectName("detectTempo");
  cancel_detection.setObjectName("cancelDetection");
  detection_progress.setObjectName("detectionProgress");
  tempo_choices.setObjectName("tempoChoices");
  detection_status.setObjectName("detectionStatus");
  detect_tempo.setText(kDetectTempo);
  cancel_detection.setText(kCancelDetection);
  detection_progress.setRange(0, 100);
  detection_status.setWordWrap(true);
  // Room for the four tempos without a scroll bar.
  tempo_choices.setFixedHeight(tempo_choices.fontMetrics().lineSpacing() * kTempoChoiceRows +
                               2 * tempo_choices.frameWidth() + kTempoChoiceRows);
  // No search runs when the form opens. A child hidden explicitly stays hidden when its dialog is
  // shown.
  ShowDetecting(false);
  QObject::connect(&detect_tempo, &QPushButton::clicked, this, [this] { DetectTempo(); });
  QObject::connect(&cancel_detection, &QPushButton::clicked, this, [this] { CancelDetection(); });
  // Follows the keyboard as well as the mouse. A click on a new row also raises itemClicked below,
  // which merely sets the same two values a second time.
  QObject::connect(&tempo_choices, &QListWidget::currentRowChanged, this,
                   [this](int row) { ChooseTempo(row); });
  // The row chosen already, chosen again after the fields were edited by hand.
  QObject::connect(&tempo_choices, &QListWidget::itemClicked, this,
                   [this](QListWidgetItem* item) { ChooseTempo(tempo_choices.row(item)); });

  QDialogButtonBox* buttons = platform::OkCancelButtons(this);

  auto* layout = new QFormLayout(this);
  // The widget returned joins its field's line and follows it in the tab order; null leaves the
  // field alone on its line.
  fields.AddTo(*layout, [this](SongField field) -> QWidget* {
    if (field == SongField::kMusic) return &choose_music;
    if (field == SongField::kSampleLength) return &play_sample;
    return nullptr;
  });
  layout->addRow(kTimingLabel, &timing);
  auto* detection = new QHBoxLayout;
  detection->addWidget(&detect_tempo);
  detection->addWidget(&cancel_detection);
  detection->addWidget(&detection_progress, 1);
  layout->addRow(kDetectionLabel, detection);
  layout->addRow(&tempo_choices);
  layout->addRow(&detection_status);
  layout->addRow(buttons);
}

// Reads the fields afresh at each call. A music field with only blanks counts as empty and leaves
// the music unset, which DetectTempo and ChooseMusic test for.
SongValues SongForm::values() const {
  SongValues values;
  const QString typed = music.text().trimmed();
  if (!typed.isEmpty()) {
    // A name typed without a folder is the chart's folder's, as in the simfile.
    const QString base = chart_folder_.empty() ? QDir::currentPath()
                                               : QFile::decodeName(chart_folder_.c_str());
    // A full path typed by the user stays one, and a relative one is joined to the base: with the
    // chart in /songs/a, "../b/x.ogg" becomes /songs/b/x.ogg. The normalising works on the text
    // alone, so the file need not exist and links are not resolved.
    values.music = std::filesystem::path(LocalPath(QDir(base).absoluteFilePath(typed)))
                       .lexically_normal()
                       .string();
  }
  fields.TakeNumbers(values);
  return values;
}

// QDialog's accept and reject both end here, so this is the one place that can refuse to close. A
// failed check returns before QDialog::done, which keeps the form open with its contents.
void SongForm::done(int result) {
  if (result != QDialog::Accepted) search_.Cancel();
  if (result == QDialog::Accepted) {
    // Checked as the chart's simfile would take them: the music named as it names it.
    const SongValues song = values();
    // The row checks take SongSettings, so the kept values are carried over into one first.
    SongSettings written;
    TakeKeptValues(song, written);
    if (!chart_folder_.empty()) written.music = MusicText(song.music, chart_folder_);
    for (const SongFieldRow& row : SongFieldRows()) {
      // The form has no field for such a row, so the user could not correct a fault found in it.
      if (!KeptByTheEditor(row)) continue;
      // The first fault in the table's order is shown and ends the check; a second one appears at
      // the next OK.
      if (const std::optional<std::string> fault = row.check.value(written)) {
        platform::ShowErrorBox(this, *fault);
        return;
      }
    }
  }
  // An accepted form gets here only after every check has passed, so a refused OK leaves a running
  // search going.
  search_.Cancel();
  QDialog::done(result);
}

// The dialog starts in the folder of the music now named, or in the chart's folder when none is.
// Cancelling it gives no value, and the field keeps its text.
void SongForm::ChooseMusic() {
  const SongValues now = values();
  QString folder = QFile::decodeName(chart_folder_.c_str());
  if (!now.music.empty()) folder = QFileInfo(QFile::decodeName(now.music.c_str())).absolutePath();
  if (const std::optional<std::string> chosen = music_dialog.Execute(folder)) {
    music.setText(QFile::decodeName(chosen->c_str()));
  }
}

}  // namespace quillforge

namespace quillforge {

void SongForm::DetectTempo() {
  // Emptied before the list: should clearing the list signal a row change, ChooseTempo finds no
  // tempo for it and leaves the BPM and the offset alone.
  tempos_.clear();
  tempo_choices.clear();
  const std::string path = values().music;
  if (path.empty()) {
    // A search started earlier is given up too, since its result would belong to music the form no
    // longer names.
    search_.Cancel();
    ShowDetecting(false);
    detection_status.setText(kNoMusicToDetect);
    return;
  }
  // The display is made ready before Start, so that nothing the search reports through its
  // listener is overwritten by these first texts.
  detection_progress.setValue(0);
  detection_status.setText(kDetecting);
  ShowDetecting(true);
  search_.Start(path);
}

void SongForm::CancelDetection() {
  search_.Cancel();
  ShowDetecting(false);
  detection_status.setText(kDetectionCancelled);
}

// The detect button is left out on purpose of the switch: it stays visible during a search, where
// pressing it starts a new one.
void SongForm::ShowDetecting(bool detecting) {
  cancel_detection.setVisible(detecting);
  detection_progress.setVisible(detecting);
}

void SongForm::ShowTempos(const TempoResult& result) {
  if (result.candidates.empty()) {
    detection_status.setText(QString::fromStdString(NoTempoText(values().music)));
    return;
  }
  // Row i of the list stands for tempos_[i]; ChooseTempo relies on both being filled in the same
  // order.
  tempos_ = result.candidates;
  // Without this, a row change signalled while the items are added would reach ChooseTempo and
  // replace the BPM and the offset before the user has picked anything.
  const QSignalBlocker quiet(tempo_choices);
  for (const TempoCandidate& tempo : tempos_) {
    tempo_choices.addItem(kTempoChoice.arg(QString::number(tempo.bpm, 'f', 3),
                                           QString::fromStdString(OffsetText(tempo.offset)),
                                           KindText(tempo.kind)));
  }
  // A result with tempo changes still offers its tempos; the text about the changes merely goes on
  // a line above the hint.
  detection_status.setText(result.tempo_changes ? QString::fromStdString(TempoChangesText(result)) +
                                                      '\n' + kChooseATempo
                                                : kChooseATempo);
}

// The row is -1 when the list has no current item. Testing for that first keeps the cast to an
// unsigned index from turning it into a huge number.
void SongForm::ChooseTempo(int row) {
  if (row < 0 || static_cast<std::size_t>(row) >= tempos_.size()) return;
  // The field receives the tempo as found, not the three decimals of the list: 139.9996 is listed
  // as 140.000 but passed on as 139.9996.
  fields.number(SongField::kBpm).setValue(tempos_[static_cast<std::size_t>(row)].bpm);
  fields.number(SongField::kOffset).setValue(tempos_[static_cast<std::size_t>(row)].offset);
}

}  // namespace quillforge
