// The song field rows as form lines.
#include "ui/song_field_lines.h"

#include <QHBoxLayout>
#include <cassert>

namespace quillforge {
namespace {

inline const QString kSecondsUnit = QStringLiteral(" (秒)");

std::size_t IndexOf(SongField field) {
  return static_cast<std::size_t>(field);
}

}  // namespace

// A row counts as kept when it points at a member of SongValues, be it a text or a number. The
// song form uses this test twice: to pick the fields it builds, and to pick the rows it checks on
// OK.
bool KeptByTheEditor(const SongFieldRow& row) {
  return row.member.value.kept_text != nullptr || row.member.value.kept_number != nullptr;
}

// For each wanted row exactly one of numbers_ and texts_ gets a widget, at the field's enum value
// as index. For a row not wanted both entries stay null, and the other methods tell by those nulls
// which fields the form holds.
SongFieldLines::SongFieldLines(QWidget* parent,
                               const std::function<bool(const SongFieldRow&)>& wanted,
                               const std::function<int(SongField)>& decimals) {
  for (const SongFieldRow& row : SongFieldRows()) {
    if (!wanted(row)) continue;
    const std::size_t i = IndexOf(row.field.value);
    QWidget* field = nullptr;
    if (const std::optional<NumberEntry>& entry = row.entry.value) {
      numbers_[i] = new platform::DecimalSpinBox(entry->lowest, entry->highest,
                                                 decimals(row.field.value), parent);
      field = numbers_[i];
    } else {
      texts_[i] = new QLineEdit(parent);
      field = texts_[i];
    }
    field->setObjectName(QString::fromUtf8(row.key.value));
  }
}

QLineEdit& SongFieldLines::text(SongField field) const {
  assert(texts_[IndexOf(field)] != nullptr);
  return *texts_[IndexOf(field)];
}

platform::DecimalSpinBox& SongFieldLines::number(SongField field) const {
  assert(numbers_[IndexOf(field)] != nullptr);
  return *numbers_[IndexOf(field)];
}

void SongFieldLines::AddTo(QFormLayout& layout,
                           const std::function<QWidget*(SongField)>& beside) const {
  // The keyboard goes down the lines as they stand, a line's own field first.
  QWidget* previous = nullptr;
  // Puts each widget after the one passed before it in the tab order; the first has no predecessor
  // and is only remembered. In the song form this gives the music field, its choose button, then
  // the next row's field.
  const auto next = [&previous](QWidget* widget) {
    if (previous != nullptr) QWidget::setTabOrder(previous, widget);
    previous = widget;
  };
  for (const SongFieldRow& row : SongFieldRows()) {
    const std::size_t i = IndexOf(row.field.value);
    QWidget* field = numbers_[i] != nullptr ? static_cast<QWidget*>(numbers_[i]) : texts_[i];
    if (field == nullptr) continue;
    const std::optional<NumberEntry>& entry = row.entry.value;
    // A text row has no number entry, so it never gets the unit.
    const QString label = QString::fromUtf8(row.label.value) + (entry && entry->seconds ? kSecondsUnit : "");
    QWidget* after = beside ? beside(row.field.value) : nullptr;
    next(field);
    if (after == nullptr) {
      layout.addRow(label, field);
      continue;
    }
    // Made without a parent: addRow hands the line to the form layout, which then owns it.
    auto* line = new QHBoxLayout;
    line->addWidget(field);
    line->addWidget(after);
    layout.addRow(label, line);
    next(after);
  }
}

void SongFieldLines::ShowNumbers(const SongSettings& song) const {
  for (const SongFieldRow& row : SongFieldRows()) {
    // The row's number member is used only where a number box exists, so the rows of text fields
    // are passed over here.
    if (auto* box = numbers_[IndexOf(row.field.value)]) box->setValue(song.*row.member.value.number);
  }
}

void SongFieldLines::TakeNumbers(SongSettings& song) const {
  for (const SongFieldRow& row : SongFieldRows()) {
    if (auto* box = numbers_[IndexOf(row.field.value)]) song.*row.member.value.number = box->value();
  }
}

// Unlike the SongSettings overload this needs a second test: a number box whose row has no
// kept_number has nothing to show from SongValues and stays as it is.
void SongFieldLines::ShowNumbers(const SongValues& song) const {
  for (const SongFieldRow& row : SongFieldRows()) {
    double SongValues::*kept = row.member.value.kept_number;
    if (auto* box = numbers_[IndexOf(row.field.value)]; box != nullptr && kept != nullptr) {
      box->setValue(song.*kept);
    }
  }
}

// Writes only the members that have a box here; all others keep what the caller put in song, the
// music text among them.
void SongFieldLines::TakeNumbers(SongValues& song) const {
  for (const SongFieldRow& row : SongFieldRows()) {
    double SongValues::*kept = row.member.value.kept_number;
    if (auto* box = numbers_[IndexOf(row.field.value)]; box != nullptr && kept != nullptr) {
      song.*kept = box->value();
    }
  }
}

}  // namespace quillforge
