// The song fields' rows.
#include "formats/song_field_table.h"

#include "formats/beat_timing.h"
#include "formats/decimal_text.h"
#include "formats/simfile_song.h"

namespace quillforge {
namespace {

// Holds one constexpr row per song field, from which the functions below answer how each simfile
// format reads, writes and rounds that field. A read function turns a tag's text into the field's
// own unit and its partner turns it back; a NumberForm pairs the two, and each row has one form
// per format. Rows are indexed by SongField, forms and tags by SimfileFormat, so their orders must
// follow those enums. The static_asserts stop the build when a count or the row order no longer
// fits. Copying and rounding go through the member pointers in the rows, so neither needs code for
// a particular field.
static_assert(static_cast<std::size_t>(SimfileFormat::kDwi) + 1 == kFormatCount);
static_assert(static_cast<std::size_t>(SongField::kSampleLength) + 1 == kSongFieldCount);

constexpr double kMillisecondsPerSecond = 1000;
// A number in seconds with six decimals; .dwi's in whole milliseconds.
constexpr int kSecondDecimals = 6;
// Counted on the value in seconds, since rounding happens before the change of unit: 1.2346 s is
// rounded to 1.235 and then written as 1235.
constexpr int kMillisecondDecimals = 3;
// The BPM: six decimals everywhere (.dwi drops the trailing zeros), so the smallest is this.
constexpr int kBpmDecimals = 6;
// It also keeps the BPM row's entry inside the range BpmFault accepts, which excludes both ends:
// 0.000001 to 99999.999999.
constexpr double kSmallestBpm = 0.000001;

std::optional<double> ReadNumber(std::string_view value) {
  return ParseDecimal(TrimBlanks(value));
}

std::string WriteSeconds(double seconds) {
  return FormatFixed(seconds, kSecondDecimals);
}

// "1500" gives 1.5. A value that cannot be read stays nothing, so that it is not mistaken for 0.
std::optional<double> ReadMilliseconds(std::string_view value) {
  const std::optional<double> milliseconds = ReadNumber(value);
  if (!milliseconds) return std::nullopt;
  return *milliseconds / kMillisecondsPerSecond;
}

// Expects seconds already rounded to three decimals, so that the product is a whole number but for
// floating-point error.
std::string WriteMilliseconds(double seconds) {
  return FormatWholeNumber(seconds * kMillisecondsPerSecond);
}

// The .dwi gap is how long the music plays before beat 0: the offset's opposite.
std::optional<double> ReadGap(std::string_view value) {
  const std::optional<double> seconds = ReadMilliseconds(value);
  if (!seconds) return std::nullopt;
  // A gap of 1500 is an offset of -1.5: the music has played for 1.5 seconds when beat 0 falls.
  return -*seconds;
}

// Undoes ReadGap, sign first and then unit: an offset of -1.5 is written as 1500.
std::string WriteGap(double offset) {
  return WriteMilliseconds(-offset);
}

// "beat=bpm,...": the BPM a play starts with, read leniently (what cannot be read is skipped).
std::optional<double> ReadBpmInForce(std::string_view bpms) {
  return BpmAtBeatZero(ReadBeatValues(bpms).values);
}

// A list of one entry, at beat 0: 120 becomes "0.000000=120.000000".
std::string WriteBpmAtBeatZero(double bpm) {
  return FormatSixDecimals(0) + "=" + FormatFixed(bpm, kBpmDecimals);
}

std::string WriteBareBpm(double bpm) {
  return FormatShortDecimal(bpm);
}

// Each form joins a reader to the writer with the same unit and sign. Pairing ReadGap with
// WriteMilliseconds, say, would flip the offset's sign each time a file is read and written.
constexpr NumberForm kSeconds{ReadNumber, WriteSeconds, kSecondDecimals};
constexpr NumberForm kMilliseconds{ReadMilliseconds, WriteMilliseconds, kMillisecondDecimals};
constexpr NumberForm kGap{ReadGap, WriteGap, kMillisecondDecimals};
constexpr NumberForm kBpmList{ReadBpmInForce, WriteBpmAtBeatZero, kBpmDecimals};
constexpr NumberForm kBareBpm{ReadNumber, WriteBareBpm, kBpmDecimals};

// In a row, .dwi comes last in tags and forms, so "GAP" has to stand in the same place as kGap,
// and "BPM" in the same place as kBareBpm. Title and artist name no kept member, as SongValues has
// neither.
constexpr std::array<SongFieldRow, kSongFieldCount> kRows{{
    {
        .field = SongField::kTitle,
        .member = FieldMember{.text = &SongSettings::title},
        .key = "title",
        .tags = {"TITLE", "TITLE", "TITLE"},
        .label = kTitleLabel,
        .check = [](const SongSettings& song) { return TextFault(kTitleLabel, song.title); },
        .forms = {kTextForm, kTextForm, kTextForm},
        .when_missing = std::nullopt,
        .entry = std::nullopt,
        .own_in_chart = false,
    },
    {
        .field = SongField::kArtist,
        .member = FieldMember{.text = &SongSettings::artist},
        .key = "artist",
        .tags = {"ARTIST", "ARTIST", "ARTIST"},
        .label = kArtistLabel,
        .check = [](const SongSettings& song) { return TextFault(kArtistLabel, song.artist); },
        .forms = {kTextForm, kTextForm, kTextForm},
        .when_missing = std::nullopt,
        .entry = std::nullopt,
        .own_in_chart = false,
    },
    {
        .field = SongField::kMusic,
        .member = FieldMember{.text = &SongSettings::music, .kept_text = &SongValues::music},
        .key = "music",
        .tags = {"MUSIC", "MUSIC", "FILE"},
        .label = kMusicLabel,
        .check = [](const SongSettings& song) { return TextFault(kMusicLabel, song.music); },
        .forms = {kTextForm, kTextForm, kTextForm},
        .when_missing = std::nullopt,
        .entry = std::nullopt,
        .own_in_chart = false,
    },
    {
        .field = SongField::kBpm,
        .member = FieldMember{.number = &SongSettings::bpm, .kept_number = &SongValues::bpm},
        .key = "bpm",
        .tags = {"BPMS", "BPMS", "BPM"},
        .label = kBpmLabel,
        .check = [](const SongSettings& song) { return BpmFault(song.bpm); },
        .forms = {kBpmList, kBpmList, kBareBpm},
        .when_missing = std::nullopt,
        .entry = NumberEntry{kSmallestBpm, kBpmLimit - kSmallestBpm, false},
        .own_in_chart = true,
    },
    {
        .field = SongField::kOffset,
        .member = FieldMember{.number = &SongSettings::offset, .kept_number = &SongValues::offset},
        .key = "offset",
        .tags = {"OFFSET", "OFFSET", "GAP"},
        .label = kOffsetLabel,
        .check = [](const SongSettings& song) { return OffsetFault(song.offset); },
        .forms = {kSeconds, kSeconds, kGap},
        .when_missing = 0.0,
        .entry = NumberEntry{-kOffsetLimit, kOffsetLimit, true},
        .own_in_chart = true,
    },
    {
        .field = SongField::kSampleStart,
        .member = FieldMember{.number = &SongSettings::sample_start,
                              .kept_number = &SongValues::sample_start},
        .key = "sample-start",
        .tags = {"SAMPLESTART", "SAMPLESTART", "SAMPLESTART"},
        .label = kSampleStartLabel,
        .check = [](const SongSettings& song) { return SampleStartFault(song.sample_start); },
        .forms = {kSeconds, kSeconds, kMilliseconds},
        .when_missing = kDefaultSampleStart,
        .entry = NumberEntry{0, kOffsetLimit, true},
        .own_in_chart = false,
    },
    {
        .field = SongField::kSampleLength,
        .member = FieldMember{.number = &SongSettings::sample_length,
                              .kept_number = &SongValues::sample_length},
        .key = "sample-length",
        .tags = {"SAMPLELENGTH", "SAMPLELENGTH", "SAMPLELENGTH"},
        .label = kSampleLengthLabel,
        .check = [](const SongSettings& song) { return SampleLengthFault(song.sample_length); },
        .forms = {kSeconds, kSeconds, kMilliseconds},
        .when_missing = kDefaultSampleLength,
        .entry = NumberEntry{0, kOffsetLimit, true},
        .own_in_chart = false,
    },
}};

// Evaluated at compile time. With the BPM and offset rows swapped, RowOf(SongField::kBpm) would
// hand out the offset's row, and nothing at run time would notice.
constexpr bool RowsInOrder() {
  for (std::size_t i = 0; i < kRows.size(); ++i) {
    if (kRows[i].field.value != static_cast<SongField>(i)) return false;
  }
  return true;
}
static_assert(RowsInOrder(), "one row per song field, in the order of SongField");

}  // namespace

// The index is not checked, so the field must be one of the enum's named values. The row lives as
// long as the program, so the reference may be kept.
const SongFieldRow& RowOf(SongField field) {
  return kRows[static_cast<std::size_t>(field)];
}

// Walking the rows visits the fields in SongField order, which is also the order of the list
// ChangedSongFields returns.
const std::array<SongFieldRow, kSongFieldCount>& SongFieldRows() {
  return kRows;
}

// For a text field this is kTextForm, whose read and write are null: check for that before calling
// them.
const NumberForm& FormOf(SimfileFormat format, SongField field) {
  return RowOf(field).forms[static_cast<std::size_t>(format)].value;
}

void CopyField(SongField field, const SongSettings& from, SongSettings& to) {
  const FieldMember& member = RowOf(field).member.value;
  // The dot binds tighter than .*, so this means to.*(member.text). Each row sets either text or
  // number, so one of these two lines does the copying.
  if (member.text != nullptr) to.*member.text = from.*member.text;
  if (member.number != nullptr) to.*member.number = from.*member.number;
}

// Title, artist, difficulty and meter in `to` stay as they are. The music is copied as kept, which
// is a full path.
void TakeKeptValues(const SongValues& from, SongSettings& to) {
  for (const SongFieldRow& row : kRows) {
    const FieldMember& member = row.member.value;
    // A row with a kept member must also set the matching SongSettings member, since that pointer
    // is used here without a test of its own.
    if (member.kept_text != nullptr) to.*member.text = from.*member.kept_text;
    if (member.kept_number != nullptr) to.*member.number = from.*member.kept_number;
  }
}

double RoundedAsWritten(SimfileFormat format, SongField field, double value) {
  const int decimals = FormOf(format, field).decimals;
  // A text has no decimals to round to, and its marker of -1 must not reach FormatFixed.
  if (decimals == kWrittenAsTyped) return value;
  // Rounds by writing and reading back, so the result is the very number the written decimals
  // stand for. If the text does not parse, the value stays unrounded.
  return ParseDecimal(FormatFixed(value, decimals)).value_or(value);
}

// Works on its own copy, so the caller's settings keep their full precision. Texts, difficulty and
// meter pass through unchanged.
SongSettings RoundedAsWritten(SimfileFormat format, SongSettings song) {
  for (const SongFieldRow& row : kRows) {
    double SongSettings::*number = row.member.value.number;
    if (number != nullptr) song.*number = RoundedAsWritten(format, row.field.value, song.*number);
  }
  return song;
}

}  // namespace quillforge
