// The merge as a list of replaced spans, applied in one pass over the old text.
#include "formats/simfile_merge.h"

#include <algorithm>

#include "formats/blanks.h"
#include "formats/chart_steps_match.h"
#include "formats/decimal_text.h"
#include "formats/format_table.h"
#include "formats/format_writers.h"
#include "formats/simfile_song.h"
#include "formats/simfile_writer.h"
#include "formats/song_changes.h"
#include "formats/song_field_table.h"
#include "model/plain_text.h"

namespace quillforge {
namespace {

// The bytes [begin, end) of the old text give way to text; begin == end inserts.
struct Edit {
  std::size_t begin;
  std::size_t end;
  std::string text;
};

std::string TagText(std::string_view name, std::string_view value) {
  std::string text;
  format_writers::AppendTag(text, name, value, "");
  return text;
}

// A #BPMS entry as written, and its beat and BPM where it reads as "beat=bpm": then it holds
// only digits, signs, points, exponents and blanks, which stand in a value as they are.
struct BpmEntry {
  std::string_view text;
  std::optional<BeatValue> value;
};

std::vector<BpmEntry> BpmEntries(std::string_view bpms) {
  std::vector<BpmEntry> entries;
  for (;;) {
    const std::size_t comma = bpms.find(',');
    const std::string_view text = TrimBlanks(bpms.substr(0, comma));
    if (!text.empty()) {
      const BeatValuesRead read = ReadBeatValues(text);
      entries.push_back({text, read.fault ? std::nullopt : std::optional(read.values.front())});
    }
    if (comma == std::string_view::npos) break;
    bpms.remove_prefix(comma + 1);
  }
  return entries;
}

// The new #BPMS value: the new BPM at beat 0 in place of the one in force there, then the
// file's entries as they read, but for those the one in force at beat 0 made silent. An entry
// that is no "beat=bpm", which no reader could use, is not written again.
std::string NewBpms(const Tag& existing, SimfileFormat format, const SongSettings& song) {
  const std::vector<BpmEntry> entries = BpmEntries(existing.values.front().text);
  std::vector<BeatValue> values;
  std::vector<std::size_t> entry_of_value;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (!entries[i].value) continue;
    values.push_back(*entries[i].value);
    entry_of_value.push_back(i);
  }
  // The one in force and those before it are the tempos a play no longer hears.
  const std::vector<std::size_t> played = PlayedBpms(values);
  std::vector<bool> silenced(entries.size(), false);
  for (std::size_t v = 0; v < values.size(); ++v) {
    const bool plays_later =
        played.size() > 1 && std::find(played.begin() + 1, played.end(), v) != played.end();
    if (values[v].value > 0 && !plays_later) silenced[entry_of_value[v]] = true;
  }
  std::string value = SongTagValue(format, SongField::kBpm, song);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].value && !silenced[i]) value.append(",").append(entries[i].text);
  }
  return value;
}

// The fields in the order a new file of the format has their tags, so that tags added to a file
// stand as they would in a new one.
std::vector<SongField> InNewFileOrder(SimfileFormat format, std::vector<SongField> fields) {
  SongSettings every_tag;  // the song list's part away from its defaults, which .dwi leaves out
  every_tag.sample_start = kDefaultSampleStart + 1;
  every_tag.sample_length = kDefaultSampleLength + 1;
  const std::string fresh = SimfileText(format, every_tag, {});
  const auto place = [&](SongField field) {
    return fresh.find("#" + std::string(SongTagName(format, field)) + ":");
  };
  std::stable_sort(fields.begin(), fields.end(),
                   [&](SongField a, SongField b) { return place(a) < place(b); });
  return fields;
}

bool NameIs(const Tag& tag, std::string_view name) {
  return EqualsIgnoringAsciiCase(tag.name, name);
}

// The whole value of a tag, all its ":"-separated parts, gives way to text.
Edit ValueEdit(const Tag& tag, std::string text) {
  return {tag.values.front().begin, tag.values.back().end, std::move(text)};
}

// A field of a tag of several fields gives way to text in place of its value alone: the blanks
// and line ends around it stay, so the field keeps its layout. A value with a comment or an
// escape before or inside it is replaced from its first character that is no blank on.
Edit FieldEdit(std::string_view text, const TagValue& field, std::string_view value) {
  const std::string_view raw = text.substr(field.begin, field.end - field.begin);
  std::size_t lead = 0;
  while (lead < raw.size() && IsBlankOrLineFeed(raw[lead])) ++lead;
  const std::string_view core = TrimBlanks(field.text);
  const std::size_t begin = field.begin + lead;
  const bool as_read = raw.substr(lead, core.size()) == core;
  return {begin, as_read ? begin + core.size() : field.end, std::string(value)};
}

// A tag of one value keeps the blanks around it, as a field does; the whole value of a tag of
// several gives way.
Edit OwnValueEdit(std::string_view text, const Tag& tag, std::string_view value) {
  if (tag.values.size() == 1) return FieldEdit(text, tag.values.front(), value);
  return ValueEdit(tag, std::string(value));
}

// What the games read in the chart as written, and whether it already says what the export
// would write: a difficulty name read as the chosen difficulty ("Heavy" for Hard) stays.
bool DifficultyStands(const SimfileChart& chart, const SongSettings& song) {
  return chart.IsDanceSingle(song.difficulty);
}
bool MeterStands(const SimfileChart& chart, const SongSettings& song) {
  return ParseWholeNumber(chart.meter) == song.meter;
}

// In a chart of one tag whose steps stay: its difficulty field and the meter field after it,
// each only where it reads otherwise.
void EditFieldsAroundStandingSteps(std::vector<Edit>& edits, std::string_view text, const Tag& tag,
                                   std::size_t difficulty_field, const SimfileChart& chart,
                                   const SongSettings& song, SimfileFormat format) {
  if (!DifficultyStands(chart, song)) {
    edits.push_back(
        FieldEdit(text, tag.values[difficulty_field], DifficultyNameIn(format, song.difficulty)));
  }
  if (!MeterStands(chart, song)) {
    edits.push_back(FieldEdit(text, tag.values[difficulty_field + 1], std::to_string(song.meter)));
  }
}

// The replaced chart's new text, in place of only what the editor writes. When its notes are
// already the steps the export would write, they stay as they are, with their radar values and
// layout, and only a difficulty or meter that reads otherwise is written.
void ReplaceChart(std::vector<Edit>& edits, std::string_view text, const SimfileContents& contents,
                  SimfileFormat format, const SimfileChart& chart, const SongSettings& song,
                  const std::vector<SongMeasure>& measures, std::string_view line_end) {
  const Tag& first = contents.tags[chart.first_tag];
  const bool steps_stand = ChartHasSteps(text, contents, chart, format, measures);
  const std::string difficulty(DifficultyNameIn(format, song.difficulty));
  const std::string meter = std::to_string(song.meter);
  switch (RowOf(format).charts.value) {
    case ChartDelimiting::kNotesTag: {
      // The fields: steps type, description, difficulty, meter, radar values, notes.
      constexpr std::size_t kDifficultyField = 2;
      if (steps_stand) {
        EditFieldsAroundStandingSteps(edits, text, first, kDifficultyField, chart, song, format);
        return;
      }
      // The steps type and description fields stay; the new chart from its difficulty field on,
      // which follows the third ":" of the tag as written new.
      const std::string fresh = ChartText(format, song, measures, line_end);
      std::size_t from = 0;
      for (std::size_t colon = 0; colon <= kDifficultyField; ++colon) {
        from = fresh.find(':', from) + 1;
      }
      edits.push_back({first.values[kDifficultyField].begin, first.end, fresh.substr(from)});
      return;
    }
    case ChartDelimiting::kNoteDataBlock: {
      const Tag& notes = contents.tags[chart.last_tag];
      bool has_difficulty = false;
      bool has_meter = false;
      for (std::size_t i = chart.first_tag + 1; i < chart.last_tag; ++i) {
        const Tag& tag = contents.tags[i];
        if (NameIs(tag, "DIFFICULTY")) {
          if (!steps_stand || !DifficultyStands(chart, song)) {
            edits.push_back(OwnValueEdit(text, tag, difficulty));
          }
          has_difficulty = true;
        } else if (NameIs(tag, "METER")) {
          if (!steps_stand || !MeterStands(chart, song)) {
            edits.push_back(OwnValueEdit(text, tag, meter));
          }
          has_meter = true;
        } else if (NameIs(tag, "RADARVALUES") && !steps_stand) {
          edits.push_back(ValueEdit(tag, format_writers::ZeroRadarValues()));
        }
      }
      std::string missing;
      if (!has_difficulty) format_writers::AppendTag(missing, "DIFFICULTY", difficulty, line_end);
      if (!has_meter) format_writers::AppendTag(missing, "METER", meter, line_end);
      if (!missing.empty()) edits.push_back({notes.begin, notes.begin, std::move(missing)});
      if (steps_stand) return;
      std::string rows(line_end);
      format_writers::AppendNoteRows(rows, measures, line_end);
      // The new notes end their tag as a new chart does, where the file left it open.
      if (!notes.terminated) rows += ';';
      edits.push_back(ValueEdit(notes, std::move(rows)));
      return;
    }
    case ChartDelimiting::kStepsTypeTag: {
      // The fields: difficulty, meter, steps.
      constexpr std::size_t kDifficultyField = 0;
      if (steps_stand) {
        EditFieldsAroundStandingSteps(edits, text, first, kDifficultyField, chart, song, format);
        return;
      }
      edits.push_back({chart.begin, chart.end, ChartText(format, song, measures, line_end)});
      return;
    }
  }
}

}  // namespace

std::string_view LineEndOf(std::string_view text) {
  const bool line_feeds_only =
      text.find('\n') != std::string_view::npos && text.find('\r') == std::string_view::npos;
  return line_feeds_only ? "\n" : kCrLf;
}

const SimfileChart* FindSourceChart(const SimfileContents& contents, const SourceChart& source) {
  if (source.index >= contents.charts.size()) return nullptr;
  const SimfileChart& chart = contents.charts[source.index];
  return chart.IsDanceSingle() && chart.difficulty == source.difficulty ? &chart : nullptr;
}

MergePlan PlanMerge(const SimfileContents& contents, SimfileFormat format, Difficulty difficulty,
                    const std::optional<SourceChart>& source) {
  MergePlan plan;
  if (source) {
    plan.replaced = FindSourceChart(contents, *source);
    plan.source_gone = plan.replaced == nullptr;
  }
  if (plan.replaced == nullptr) plan.replaced = contents.ChartOf(difficulty);
  for (const SimfileChart& chart : contents.charts) {
    if (&chart != plan.replaced && chart.IsDanceSingle(difficulty)) {
      plan.same_difficulty.push_back(&chart);
    }
  }
  plan.played = SongValuesOf(contents, format, plan.replaced);
  return plan;
}

std::string MergedSimfileText(std::string_view text, const SimfileContents& contents,
                              SimfileFormat format, const SongSettings& song,
                              const std::vector<SongMeasure>& measures) {
  return MergedSimfileText(text, contents, format, song, measures,
                           PlanMerge(contents, format, song.difficulty));
}

std::string MergedSimfileText(std::string_view text, const SimfileContents& contents,
                              SimfileFormat format, const SongSettings& song,
                              const std::vector<SongMeasure>& measures, const MergePlan& plan) {
  const std::string_view line_end = LineEndOf(text);
  std::vector<Edit> edits;
  std::vector<Edit> additions;  // after every byte of the file they follow

  std::string added_tags;
  for (const SongField field :
       InNewFileOrder(format, ChangedSongFields(&plan.played, format, song))) {
    const std::string_view name = SongTagName(format, field);
    // Into the tag the chart plays with: its own where it has one.
    const Tag* tag =
        contents.PlayedTag(RowOf(field).own_in_chart.value ? plan.replaced : nullptr, name);
    if (tag != nullptr) {
      const bool bpms = field == SongField::kBpm && format != SimfileFormat::kDwi;
      edits.push_back(
          ValueEdit(*tag, bpms ? NewBpms(*tag, format, song) : SongTagValue(format, field, song)));
    } else if (contents.song_tags_end_follows_tag) {
      added_tags += std::string(line_end) + TagText(name, SongTagValue(format, field, song));
    } else {
      added_tags += TagText(name, SongTagValue(format, field, song)) + std::string(line_end);
    }
  }
  if (!added_tags.empty()) {
    additions.push_back({contents.song_tags_end, contents.song_tags_end, std::move(added_tags)});
  }

  if (plan.replaced != nullptr) {
    ReplaceChart(edits, text, contents, format, *plan.replaced, song, measures, line_end);
  } else {
    const std::string chart = ChartText(format, song, measures, line_end);
    if (!contents.charts.empty()) {
      const std::size_t after = contents.charts.back().end;
      additions.push_back(
          {after, after, std::string(line_end) + ChartLeadIn(format, line_end) + chart});
    } else {
      const bool open_line = !text.empty() && text.back() != '\n';
      additions.push_back({text.size(), text.size(),
                           (open_line ? std::string(line_end) : std::string()) +
                               ChartLeadIn(format, line_end) + chart + std::string(line_end)});
    }
  }

  // A last tag without ";" gets it before anything added after it, so that it still ends there.
  if (!contents.tags.empty() && !contents.tags.back().terminated) {
    const std::size_t end = contents.tags.back().end;
    for (const Edit& addition : additions) {
      if (addition.begin >= end) {
        edits.push_back({end, end, ";"});
        break;
      }
    }
  }
  for (Edit& addition : additions) edits.push_back(std::move(addition));

  // At one place insertions go before a replacement that starts there, and in the order they
  // were made.
  std::stable_sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) {
    if (a.begin != b.begin) return a.begin < b.begin;
    return a.begin == a.end && b.begin != b.end;
  });
  std::string merged;
  std::size_t size = text.size();
  for (const Edit& edit : edits) size += edit.text.size();
  merged.reserve(size);
  std::size_t copied = 0;
  for (const Edit& edit : edits) {
    merged.append(text.substr(copied, edit.begin - copied));
    merged += edit.text;
    copied = edit.end;
  }
  merged.append(text.substr(copied));
  return merged;
}

}  // namespace quillforge
