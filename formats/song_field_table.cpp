// The song fields' rows.
#include "formats/song_field_table.h"

#include "formats/decimal_text.h"

namespace quillforge {
namespace {

static_assert(static_cast<std::size_t>(SimfileFormat::kDwi) + 1 == kFormatCount);
static_assert(static_cast<std::size_t>(SongField::kBpm) + 1 == kSongFieldCount);

// A .dwi writes the offset as the gap in whole milliseconds.
constexpr int kMillisecondDecimals = 3;
// The BPM: six decimals everywhere (.dwi drops the trailing zeros).
constexpr int kBpmDecimals = 6;

constexpr std::array<SongFieldRow, kSongFieldCount> kRows{{
    {
        .field = SongField::kTitle,
        .tags = {"TITLE", "TITLE", "TITLE"},
        .label = kTitleLabel,
        .check = [](const SongSettings& song) { return TextFault(kTitleLabel, song.title); },
        .decimals = {kWrittenAsTyped, kWrittenAsTyped, kWrittenAsTyped},
    },
    {
        .field = SongField::kArtist,
        .tags = {"ARTIST", "ARTIST", "ARTIST"},
        .label = kArtistLabel,
        .check = [](const SongSettings& song) { return TextFault(kArtistLabel, song.artist); },
        .decimals = {kWrittenAsTyped, kWrittenAsTyped, kWrittenAsTyped},
    },
    {
        .field = SongField::kMusic,
        .tags = {"MUSIC", "MUSIC", "FILE"},
        .label = kMusicLabel,
        .check = [](const SongSettings& song) { return TextFault(kMusicLabel, song.music); },
        .decimals = {kWrittenAsTyped, kWrittenAsTyped, kWrittenAsTyped},
    },
    {
        .field = SongField::kOffset,
        .tags = {"OFFSET", "OFFSET", "GAP"},
        .label = kOffsetLabel,
        .check = [](const SongSettings& song) { return OffsetFault(song.offset); },
        .decimals = {6, 6, kMillisecondDecimals},
    },
    {
        .field = SongField::kBpm,
        .tags = {"BPMS", "BPMS", "BPM"},
        .label = kBpmLabel,
        .check = [](const SongSettings& song) { return BpmFault(song.bpm); },
        .decimals = {kBpmDecimals, kBpmDecimals, kBpmDecimals},
    },
}};

constexpr bool RowsInOrder() {
  for (std::size_t i = 0; i < kRows.size(); ++i) {
    if (kRows[i].field.value != static_cast<SongField>(i)) return false;
  }
  return true;
}
static_assert(RowsInOrder(), "one row per song field, in the order of SongField");

}  // namespace

const SongFieldRow& RowOf(SongField field) {
  return kRows[static_cast<std::size_t>(field)];
}

const std::array<SongFieldRow, kSongFieldCount>& SongFieldRows() {
  return kRows;
}

double RoundedAsWritten(SimfileFormat format, SongField field, double value) {
  const int decimals = RowOf(field).decimals[static_cast<std::size_t>(format)].value;
  if (decimals == kWrittenAsTyped) return value;
  return ParseDecimal(FormatFixed(value, decimals)).value_or(value);
}

SongSettings RoundedAsWritten(SimfileFormat format, SongSettings song) {
  song.offset = RoundedAsWritten(format, SongField::kOffset, song.offset);
  song.bpm = RoundedAsWritten(format, SongField::kBpm, song.bpm);
  return song;
}

}  // namespace quillforge
