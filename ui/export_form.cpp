// The export form's fields, filled from the proposal, and its check on OK.
#include "ui/export_form.h"

#include <QDialogButtonBox>
#include <QFormLayout>

#include "formats/song_changes.h"
#include "formats/song_field_table.h"
#include "platform/error_box.h"
#include "platform/ok_cancel_buttons.h"

namespace quillforge {
namespace {

inline const QString kFormTitle = QStringLiteral("書き出しの設定");
inline const QString kSecondsUnit = QStringLiteral(" (秒)");
constexpr double kSmallestBpm = 0.000001;
constexpr double kLargestBpm = kBpmLimit - kSmallestBpm;
// Wide enough for a title in Japanese.
constexpr int kTextFieldWidth = 280;

QString Label(std::string_view label) {
  return QString::fromUtf8(label.data(), static_cast<qsizetype>(label.size()));
}

QString Text(const std::string& text) {
  return QString::fromStdString(text);
}

// "Easy", or "Easy (BASIC)" where the file names it otherwise.
QString DifficultyItem(SimfileFormat format, Difficulty difficulty) {
  QString item = Label(DifficultyName(difficulty));
  const std::string_view in_file = DifficultyNameIn(format, difficulty);
  if (!in_file.empty() && in_file != DifficultyName(difficulty)) {
    item += " (" + Label(in_file) + ")";
  }
  return item;
}

// The field shows what the format keeps of the number, so what it shows is what is written.
int DecimalsOf(SimfileFormat format, SongField field) {
  return FormOf(format, field).decimals;
}

}  // namespace

ExportForm::ExportForm(QWidget* parent, SimfileFormat format, const SongSettings& proposed,
                       std::optional<FileSongValues> file)
    : QDialog(parent),
      bpm(kSmallestBpm, kLargestBpm, DecimalsOf(format, SongField::kBpm), this),
      offset(-kOffsetLimit, kOffsetLimit, DecimalsOf(format, SongField::kOffset), this),
      sample_start(0, kOffsetLimit, DecimalsOf(format, SongField::kSampleStart), this),
      sample_length(0, kOffsetLimit, DecimalsOf(format, SongField::kSampleLength), this),
      format_(format),
      file_(std::move(file)),
      proposed_(proposed),
      shown_timing_of_(proposed.difficulty) {
  setWindowTitle(kFormTitle);
  title.setObjectName("title");
  artist.setObjectName("artist");
  music.setObjectName("music");
  bpm.setObjectName("bpm");
  offset.setObjectName("offset");
  sample_start.setObjectName("sample_start");
  sample_length.setObjectName("sample_length");
  difficulty.setObjectName("difficulty");
  meter.setObjectName("meter");

  title.setText(Text(proposed.title));
  title.setMinimumWidth(kTextFieldWidth);
  artist.setText(Text(proposed.artist));
  music.setText(Text(proposed.music));
  bpm.setValue(proposed.bpm);
  offset.setValue(proposed.offset);
  sample_start.setValue(proposed.sample_start);
  sample_length.setValue(proposed.sample_length);
  for (const Difficulty each : kDifficulties) difficulty.addItem(DifficultyItem(format, each));
  difficulty.setCurrentIndex(static_cast<int>(proposed.difficulty));
  meter.setRange(kLowestMeter, kHighestMeter);
  meter.setValue(proposed.meter);
  QObject::connect(&difficulty, &QComboBox::currentIndexChanged, this,
                   [this] { ShowMeterOfFile(); });

  QDialogButtonBox* buttons = platform::OkCancelButtons(this);

  auto* layout = new QFormLayout(this);
  layout->addRow(Label(kTitleLabel), &title);
  layout->addRow(Label(kArtistLabel), &artist);
  layout->addRow(Label(kMusicLabel), &music);
  layout->addRow(Label(kBpmLabel), &bpm);
  layout->addRow(Label(kOffsetLabel) + kSecondsUnit, &offset);
  layout->addRow(Label(kSampleStartLabel) + kSecondsUnit, &sample_start);
  layout->addRow(Label(kSampleLengthLabel) + kSecondsUnit, &sample_length);
  layout->addRow(Label(kDifficultyLabel), &difficulty);
  layout->addRow(Label(kMeterLabel), &meter);
  layout->addRow(buttons);
}

SongSettings ExportForm::settings() const {
  SongSettings song;
  // A text left as the file had it keeps the file's bytes, whatever their encoding: it is not
  // written again.
  const auto bytes = [](const QLineEdit& field, const std::string& proposed) {
    return field.text() == Text(proposed) ? proposed : field.text().toStdString();
  };
  song.title = bytes(title, proposed_.title);
  song.artist = bytes(artist, proposed_.artist);
  song.music = bytes(music, proposed_.music);
  song.bpm = bpm.value();
  song.offset = offset.value();
  song.sample_start = sample_start.value();
  song.sample_length = sample_length.value();
  song.difficulty = kDifficulties[static_cast<std::size_t>(difficulty.currentIndex())];
  song.meter = meter.value();
  return song;
}

void ExportForm::done(int result) {
  if (result == QDialog::Accepted) {
    const SongSettings song = settings();
    const std::optional<FileSongValues> played =
        file_ ? std::optional(file_->PlayedBy(song.difficulty)) : std::nullopt;
    if (const auto fault = SongSettingsFault(played ? &*played : nullptr, format_, song)) {
      platform::ShowErrorBox(this, *fault);
      return;
    }
  }
  QDialog::done(result);
}

void ExportForm::ShowMeterOfFile() {
  if (!file_) return;
  const Difficulty chosen = settings().difficulty;
  const auto found = file_->meters.find(chosen);
  if (found != file_->meters.end()) meter.setValue(found->second);
  // A chart with timing of its own plays at its own BPM and offset: the form shows those, and
  // the song's again for a chart without.
  const FileSongValues before = file_->PlayedBy(shown_timing_of_);
  const FileSongValues after = file_->PlayedBy(chosen);
  const auto show = [&](SongField field, platform::DecimalSpinBox& box) {
    const std::optional<double> now = after.Number(field);
    if (now && now != before.Number(field)) box.setValue(*now);
  };
  show(SongField::kBpm, bpm);
  show(SongField::kOffset, offset);
  shown_timing_of_ = chosen;
}

}  // namespace quillforge
