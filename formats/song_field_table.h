// One row per song field: where it lives in the one value, its tag in each format and how that
// format reads and writes it, its label, its check, and what a file without the tag holds.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "formats/format_table.h"
#include "formats/required.h"
#include "formats/song_settings.h"

namespace quillforge {

// A text is written as typed; a number with this many decimals at most.
inline constexpr int kWrittenAsTyped = -1;

// Where a field lives in SongSettings: a text, or a number; and in what the editor keeps of a
// chart's song (SongValues), where it keeps the field.
struct FieldMember {
  std::string SongSettings::*text = nullptr;
  double SongSettings::*number = nullptr;
  std::string SongValues::*kept_text = nullptr;
  double SongValues::*kept_number = nullptr;
};

// How a form and the command line take a number: the range a field accepts (its check says
// which ends are allowed), and whether it is in seconds.
struct NumberEntry {
  double lowest = 0;
  double highest = 0;
  bool seconds = false;
};

// How one format holds a number field. The units and signs of the format (the .dwi gap's
// milliseconds of the opposite sign, say) live here and nowhere else.
struct NumberForm {
  // The tag's value as the field's number (seconds, a BPM); nothing when it cannot be read.
  std::optional<double> (*read)(std::string_view value) = nullptr;
  // The field's number, already rounded to `decimals`, as the tag's value.
  std::string (*write)(double value) = nullptr;
  // The decimals the format keeps of the number as the user gives it: a value is rounded to
  // them before it is checked, shown or compared. kWrittenAsTyped for a text.
  int decimals = kWrittenAsTyped;
};
inline constexpr NumberForm kTextForm{};

struct SongFieldRow {
  Required<SongField> field;
  Required<FieldMember> member;
  // Its name: the command line's option (--sample-start), the settings' key, the form's field.
  Required<std::string_view> key;
  // Its tag in each format, in the order of SimfileFormat.
  std::array<Required<std::string_view>, kFormatCount> tags;
  Required<std::string_view> label;  // what the form and the messages call it
  // Why the settings' value of this field cannot be written; nothing when it can.
  Required<std::optional<std::string> (*)(const SongSettings&)> check;
  std::array<Required<NumberForm>, kFormatCount> forms;
  // What a file without the tag holds, for a number; nothing where the games have no value to
  // go by (the BPM), so that the export always writes one.
  Required<std::optional<double>> when_missing;
  // For a number; a text has none.
  Required<std::optional<NumberEntry>> entry;
  // Part of the timing, which a .ssc chart may give its own value in its block: the chart then
  // plays and exports with that value instead of the song's.
  Required<bool> own_in_chart;
};

const SongFieldRow& RowOf(SongField field);
const std::array<SongFieldRow, kSongFieldCount>& SongFieldRows();
const NumberForm& FormOf(SimfileFormat format, SongField field);

// The field's value in `from` given to `to`.
void CopyField(SongField field, const SongSettings& from, SongSettings& to);
// The fields the editor keeps, from its values.
void TakeKeptValues(const SongValues& from, SongSettings& to);

// The value rounded as the format writes it: what a reader of the file gets back.
double RoundedAsWritten(SimfileFormat format, SongField field, double value);

// The settings with every number rounded as the format writes it.
SongSettings RoundedAsWritten(SimfileFormat format, SongSettings song);

}  // namespace quillforge
