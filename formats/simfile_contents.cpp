// The structure above the tags: which tags are the song's, where each chart begins and ends.
#include "formats/simfile_contents.h"

#include <span>

#include "formats/decimal_text.h"
#include "formats/format_table.h"
#include "formats/simfile_writer.h"
#include "formats/song_field_table.h"
#include "model/plain_text.h"

namespace quillforge {
namespace {

// The one steps type that IsDanceSingle compares with; the .dwi reader turns its own tag name into
// it.
constexpr std::string_view kDanceSingle = "dance-single";

bool NameIs(const Tag& tag, std::string_view name) {
  return EqualsIgnoringAsciiCase(tag.name, name);
}

bool NameIsOneOf(const Tag& tag, std::span<const std::string_view> names) {
  for (const std::string_view name : names) {
    if (NameIs(tag, name)) return true;
  }
  return false;
}

std::string Trimmed(const TagValue& value) {
  return std::string(TrimBlanks(value.text));
}

std::string ValueCountFault(const Tag& tag, std::size_t wanted) {
  return "#" + tag.name + " の値は " + std::to_string(wanted) + " 個でなければなりません (" +
         std::to_string(tag.values.size()) + " 個あります)";
}

// .sm: a chart is one tag with steps type, description, difficulty, meter, groove radar and
// the notes.
void ReadNotesTagCharts(SimfileContents& contents, const FormatRow& row, const std::string& path) {
  constexpr std::size_t kNotesFields = 6;
  for (std::size_t i = 0; i < contents.tags.size(); ++i) {
    const Tag& tag = contents.tags[i];
    if (!NameIsOneOf(tag, row.chart_tags.value)) {
      // Tags are kept by index into contents.tags. In .sm and .dwi a tag after the charts is still
      // the song's, unlike in .ssc.
      contents.song_tags.push_back(i);
      continue;
    }
    // Checked before any value is indexed, and for every steps type, so one malformed chart
    // refuses the whole file.
    if (tag.values.size() != kNotesFields) {
      throw SimfileError(FileLineMessage(path, tag.line, ValueCountFault(tag, kNotesFields)));
    }
    // Description and radar are not kept, and the notes stay in the tag until DecodeChartNotes
    // wants them. One tag is the whole chart, so it is both first_tag and last_tag.
    contents.charts.push_back({Trimmed(tag.values[0]), Trimmed(tag.values[2]),
                               Trimmed(tag.values[3]), tag.begin, tag.end, i, i, tag.line});
  }
}

// .ssc: a chart runs from #NOTEDATA to its #NOTES (or #NOTES2); the tags between are its own.
void ReadBlockCharts(SimfileContents& contents, const FormatRow& row, const std::string& path) {
  constexpr std::string_view kNoNotes = "#NOTEDATA の譜面に #NOTES がありません";
  // Points into contents.tags, which must not grow during this loop.
  const Tag* open = nullptr;  // the #NOTEDATA of the chart being read
  SimfileChart chart;
  for (std::size_t i = 0; i < contents.tags.size(); ++i) {
    const Tag& tag = contents.tags[i];
    if (NameIs(tag, row.chart_opening_tag.value)) {
      // A second #NOTEDATA before any notes means the earlier chart never ended, so the error
      // names the earlier line.
      if (open != nullptr) {
        throw SimfileError(FileLineMessage(path, open->line, kNoNotes));
      }
      open = &tag;
      // Starts afresh, so that a chart without its own #METER does not inherit the one before.
      chart = SimfileChart{};
      chart.begin = tag.begin;
      chart.first_tag = i;
      chart.line = tag.line;
    } else if (NameIsOneOf(tag, row.chart_tags.value)) {
      if (open == nullptr) {
        throw SimfileError(
            FileLineMessage(path, tag.line, "#" + tag.name + " が #NOTEDATA の外にあります"));
      }
      // The notes tag closes the chart. DecodeChartNotes later finds the notes by this very end.
      chart.end = tag.end;
      chart.last_tag = i;
      contents.charts.push_back(chart);
      open = nullptr;
    } else if (open != nullptr) {
      // When a tag is repeated the last one wins, as in ChartTag.
      if (NameIs(tag, "STEPSTYPE")) chart.steps_type = Trimmed(tag.values[0]);
      if (NameIs(tag, "DIFFICULTY")) chart.difficulty = Trimmed(tag.values[0]);
      if (NameIs(tag, "METER")) chart.meter = Trimmed(tag.values[0]);
    } else if (contents.charts.empty()) {
      contents.song_tags.push_back(i);
    }
  }
  // The text ended inside a block.
  if (open != nullptr) throw SimfileError(FileLineMessage(path, open->line, kNoNotes));
}

// .dwi: a chart is a tag named by its steps type (#SINGLE, #DOUBLE, ...); a #SINGLE holds
// difficulty, meter and steps.
void ReadStepsTypeCharts(SimfileContents& contents, const FormatRow& row,
                         const std::string& path) {
  constexpr std::size_t kSingleFields = 3;
  for (std::size_t i = 0; i < contents.tags.size(); ++i) {
    const Tag& tag = contents.tags[i];
    const bool single = NameIs(tag, row.dance_single.value);
    if (!NameIsOneOf(tag, row.chart_tags.value)) {
      contents.song_tags.push_back(i);
      continue;
    }
    // Only #SINGLE must have its three fields. Other charts are recorded as they are, with an
    // empty meter when there is no second value.
    if (single && tag.values.size() != kSingleFields) {
      throw SimfileError(FileLineMessage(path, tag.line, ValueCountFault(tag, kSingleFields)));
    }
    // The tag name keeps the file's case, so #DOUBLE becomes "dance-DOUBLE"; steps types are
    // compared without regard to case.
    contents.charts.push_back(
        {single ? std::string(kDanceSingle) : "dance-" + tag.name, Trimmed(tag.values[0]),
         tag.values.size() > 1 ? Trimmed(tag.values[1]) : "", tag.begin, tag.end, i, i, tag.line});
  }
}

// The number the tag gives the field, as the format writes it; nothing when it cannot be read.
std::optional<double> NumberOf(const Tag& tag, SimfileFormat format, SongField field) {
  return FormOf(format, field).read(Trimmed(tag.values[0]));
}

}  // namespace

bool SimfileChart::IsDanceSingle() const {
  return EqualsIgnoringAsciiCase(steps_type, kDanceSingle);
}

// The name is read, not compared as text: "Heavy" matches kHard. An unknown name gives nothing,
// which equals no difficulty.
bool SimfileChart::IsDanceSingle(Difficulty wanted) const {
  return EqualsIgnoringAsciiCase(steps_type, kDanceSingle) &&
         DifficultyFromAnyName(difficulty) == wanted;
}

// The last of several tags with the name wins. The pointer leads into `tags` and is null when none
// matches.
const Tag* SimfileContents::SongTag(std::string_view name) const {
  const Tag* found = nullptr;
  for (const std::size_t i : song_tags) {
    if (EqualsIgnoringAsciiCase(tags[i].name, name)) found = &tags[i];
  }
  return found;
}

const Tag* SimfileContents::ChartTag(const SimfileChart& chart, std::string_view name) const {
  const Tag* found = nullptr;
  // Leaves out the opening and the notes tag. For .sm and .dwi both indexes are the same, so the
  // range is empty and a chart has no tags of its own.
  for (std::size_t i = chart.first_tag + 1; i < chart.last_tag; ++i) {
    if (EqualsIgnoringAsciiCase(tags[i].name, name)) found = &tags[i];
  }
  return found;
}

// The chart's own tag goes before the song's; a null chart asks for the song's alone.
const Tag* SimfileContents::PlayedTag(const SimfileChart* chart, std::string_view name) const {
  if (chart != nullptr) {
    if (const Tag* own = ChartTag(*chart, name)) return own;
  }
  return SongTag(name);
}

// With several charts of one difficulty, such as Edit charts, the first in the file is taken.
const SimfileChart* SimfileContents::ChartOf(Difficulty difficulty) const {
  for (const SimfileChart& chart : charts) {
    if (chart.IsDanceSingle(difficulty)) return &chart;
  }
  return nullptr;
}

SimfileContents ReadSimfileContents(std::string_view text, SimfileFormat format,
                                    const std::string& path) {
  SimfileContents contents;
  // The tags come first: the chart readers store indexes into them and copy their positions.
  contents.tags = ReadTags(text, FormatHasEscapes(format), path);
  const FormatRow& row = RowOf(format);
  switch (row.charts.value) {
    case ChartDelimiting::kNotesTag:
      ReadNotesTagCharts(contents, row, path);
      break;
    case ChartDelimiting::kNoteDataBlock:
      ReadBlockCharts(contents, row, path);
      break;
    case ChartDelimiting::kStepsTypeTag:
      ReadStepsTypeCharts(contents, row, path);
      break;
  }
  // Without any tag before the first chart, the song's part ends right after the byte order mark,
  // or at 0 if there is none.
  contents.song_tags_end = ByteOrderMarkLength(text);
  const std::size_t first_chart =
      contents.charts.empty() ? text.size() : contents.charts.front().begin;
  for (const Tag& tag : contents.tags) {
    // Tags come in file order, so the first one ending past the chart's beginning stops the
    // search. With song tags ending at 40 and 90 and a chart at 120, song_tags_end is 90; without
    // charts it is the end of the last tag.
    if (tag.end > first_chart) break;
    contents.song_tags_end = tag.end;
    contents.song_tags_end_follows_tag = true;
  }
  return contents;
}

namespace {

SongFieldValues FieldValuesOf(const SimfileContents& contents, SimfileFormat format,
                              const SimfileChart* chart) {
  SongFieldValues values;
  for (const SongFieldRow& row : SongFieldRows()) {
    const SongField field = row.field.value;
    const FieldMember& member = row.member.value;
    // Only fields a chart may override are looked up in the chart; for the others the null chart
    // leads straight to the song's tags.
    const Tag* tag =
        contents.PlayedTag(row.own_in_chart.value ? chart : nullptr, SongTagName(format, field));
    const auto i = static_cast<std::size_t>(field);
    // A field has either a text or a number member. A missing text is known to be empty, so it
    // never counts as unknown.
    if (member.text != nullptr) {
      values.song.*member.text = tag == nullptr ? std::string() : Trimmed(tag->values[0]);
      values.known[i] = true;
      continue;
    }
    // A missing tag takes the field's default, if it has one. A tag that is there but cannot be
    // read does not: the field stays unknown instead of passing for the default.
    const std::optional<double> number =
        tag == nullptr ? row.when_missing.value : NumberOf(*tag, format, field);
    values.known[i] = number.has_value();
    if (number) values.song.*member.number = *number;
  }
  return values;
}

// A single such tag is enough, even if it repeats the song's value.
bool HasTimingOfItsOwn(const SimfileContents& contents, SimfileFormat format,
                       const SimfileChart& chart) {
  for (const SongFieldRow& row : SongFieldRows()) {
    if (row.own_in_chart.value && contents.ChartTag(chart, SongTagName(format, row.field.value))) {
      return true;
    }
  }
  return false;
}

}  // namespace

FileSongValues SongValuesOf(const SimfileContents& contents, SimfileFormat format,
                            const SimfileChart* chart) {
  FileSongValues values;
  // Fills only the shared base part; meters and played_by are added below.
  static_cast<SongFieldValues&>(values) = FieldValuesOf(contents, format, chart);
  for (const Difficulty difficulty : kDifficulties) {
    if (const SimfileChart* first = contents.ChartOf(difficulty)) {
      const std::optional<int> meter = ParseWholeNumber(first->meter);
      // A meter that is no whole number, or that MeterFault objects to, is left out, so callers
      // must expect a difficulty without an entry.
      if (meter && !MeterFault(*meter)) values.meters[difficulty] = *meter;
      if (HasTimingOfItsOwn(contents, format, *first)) {
        // Stored only for charts that differ in timing tags; PlayedBy falls back to the song's
        // values for the rest.
        values.played_by[difficulty] = FieldValuesOf(contents, format, first);
      }
    }
  }
  return values;
}

// For number fields only. Text fields are marked known too, so the test below does not turn them
// away.
std::optional<double> SongFieldValues::Number(SongField field) const {
  if (!known[static_cast<std::size_t>(field)]) return std::nullopt;
  return song.*RowOf(field).member.value.number;
}

FileSongValues FileSongValues::PlayedBy(Difficulty difficulty) const {
  FileSongValues played = *this;
  const auto found = played_by.find(difficulty);
  // Replaces just the field values in the copy; its meters and played_by stay those of the file.
  if (found != played_by.end()) static_cast<SongFieldValues&>(played) = found->second;
  return played;
}

}  // namespace quillforge
