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
// Wide enough for a title in Japanese.
constexpr int kTextFieldWidth = 280;

QString Text(const std::string& text) {
  return QString::fromStdString(text);
}

// "Easy", or "Easy (BASIC)" where the file names it otherwise.
QString DifficultyItem(SimfileFormat format, Difficulty difficulty) {
  QString item = QString::fromUtf8(DifficultyName(difficulty));
  const std::string_view in_file = DifficultyNameIn(format, difficulty);
  if (!in_file.empty() && in_file != DifficultyName(difficulty)) {
    item += " (" + QString::fromUtf8(in_file) + ")";
  }
  return item;
}

bool EveryField(const SongFieldRow&) {
  return true;
}

}  // namespace

ExportForm::ExportForm(QWidget* parent, SimfileFormat format, const SongSettings& proposed,
                       std::optional<FileSongValues> file)
    : QDialog(parent),
      // A field shows what the format keeps of the number, so what it shows is what is written.
      fields(this, EveryField, [format](SongField field) { return FormOf(format, field).decimals; }),
      format_(format),
      file_(std::move(file)),
      proposed_(proposed),
      shown_timing_of_(proposed.difficulty) {
  setWindowTitle(kFormTitle);
  difficulty.setObjectName("difficulty");
  meter.setObjectName("meter");

  for (const SongFieldRow& row : SongFieldRows()) {
    if (std::string SongSettings::*text = row.member.value.text) {
      fields.text(row.field.value).setText(Text(proposed.*text));
    }
  }
  fields.text(SongField::kTitle).setMinimumWidth(kTextFieldWidth);
  fields.ShowNumbers(proposed);
  for (const Difficulty each : kDifficulties) difficulty.addItem(DifficultyItem(format, each));
  difficulty.setCurrentIndex(static_cast<int>(proposed.difficulty));
  meter.setRange(kLowestMeter, kHighestMeter);
  meter.setValue(proposed.meter);
  QObject::connect(&difficulty, &QComboBox::currentIndexChanged, this,
                   [this] { ShowMeterOfFile(); });

  QDialogButtonBox* buttons = platform::OkCancelButtons(this);

  auto* layout = new QFormLayout(this);
  fields.AddTo(*layout);
  layout->addRow(QString::fromUtf8(kDifficultyLabel), &difficulty);
  layout->addRow(QString::fromUtf8(kMeterLabel), &meter);
  layout->addRow(buttons);
}

SongSettings ExportForm::settings() const {
  SongSettings song;
  // A text left as the file had it keeps the file's bytes, whatever their encoding: it is not
  // written again.
  const auto bytes = [](const QLineEdit& field, const std::string& proposed) {
    return field.text() == Text(proposed) ? proposed : field.text().toStdString();
  };
  for (const SongFieldRow& row : SongFieldRows()) {
    if (std::string SongSettings::*text = row.member.value.text) {
      song.*text = bytes(fields.text(row.field.value), proposed_.*text);
    }
  }
  fields.TakeNumbers(song);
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
  for (const SongFieldRow& row : SongFieldRows()) {
    if (row.member.value.number == nullptr) continue;
    const std::optional<double> now = after.Number(row.field.value);
    if (now && now != before.Number(row.field.value)) fields.number(row.field.value).setValue(*now);
  }
  shown_timing_of_ = chosen;
}

}  // namespace quillforge
