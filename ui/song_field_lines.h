// The song's fields in a form, a line each, made from the song field table: a text field, or a
// number field with its row's range and unit, labelled by the row and named by its key.
#pragma once

#include <QFormLayout>
#include <QLineEdit>
#include <array>
#include <functional>

#include "formats/song_field_table.h"
#include "platform/decimal_spin_box.h"

namespace quillforge {

class SongFieldLines {
 public:
  // The rows `wanted` picks, in the table's order; each number holds the decimals `decimals`
  // gives for it. The fields belong to parent.
  SongFieldLines(QWidget* parent, const std::function<bool(const SongFieldRow&)>& wanted,
                 const std::function<int(SongField)>& decimals);

  // Its field; only for a field the lines hold, of its kind.
  QLineEdit& text(SongField field) const;
  platform::DecimalSpinBox& number(SongField field) const;

  // A line per field, labelled as its row says ("ｵﾌｾｯﾄ (秒)"); a widget `beside` gives for a
  // field stands after the field's own.
  void AddTo(QFormLayout& layout, const std::function<QWidget*(SongField)>& beside = {}) const;

  // The number fields show the values, and give them back.
  void ShowNumbers(const SongSettings& song) const;
  void TakeNumbers(SongSettings& song) const;
  void ShowNumbers(const SongValues& song) const;
  void TakeNumbers(SongValues& song) const;

 private:
  std::array<QLineEdit*, kSongFieldCount> texts_{};
  std::array<platform::DecimalSpinBox*, kSongFieldCount> numbers_{};
};

// Every field the editor keeps of a chart's song (the song form's).
bool KeptByTheEditor(const SongFieldRow& row);

}  // namespace quillforge
