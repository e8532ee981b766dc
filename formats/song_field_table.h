// One row per song field: its tag in each format, its label, its check and its precision.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "formats/format_table.h"
#include "formats/required.h"
#include "formats/song_settings.h"

namespace quillforge {

inline constexpr std::size_t kSongFieldCount = 5;

// A text is written as typed; a number with this many decimals at most.
inline constexpr int kWrittenAsTyped = -1;

struct SongFieldRow {
  Required<SongField> field;
  // Its tag in each format, in the order of SimfileFormat.
  std::array<Required<std::string_view>, kFormatCount> tags;
  Required<std::string_view> label;  // what the form and the messages call it
  // Why the settings' value of this field cannot be written; nothing when it can.
  Required<std::optional<std::string> (*)(const SongSettings&)> check;
  // The decimals each format keeps of the value as the user gives it (the offset in seconds,
  // the BPM): a value is rounded to them before it is checked, shown or compared.
  std::array<Required<int>, kFormatCount> decimals;
};

const SongFieldRow& RowOf(SongField field);
const std::array<SongFieldRow, kSongFieldCount>& SongFieldRows();

// The value rounded as the format writes it: what a reader of the file gets back.
double RoundedAsWritten(SimfileFormat format, SongField field, double value);

// The settings with every number rounded as the format writes it.
SongSettings RoundedAsWritten(SimfileFormat format, SongSettings song);

}  // namespace quillforge
