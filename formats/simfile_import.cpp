// The import: list the dance-single charts, pick one, decode its notes alone, convert them.
#include "formats/simfile_import.h"

#include <algorithm>

#include "formats/decimal_text.h"
#include "formats/difficulty.h"
#include "formats/simfile_chart_notes.h"
#include "formats/song_measures.h"
#include "formats/tag_reader.h"
#include "model/plain_text.h"

namespace quillforge {
namespace {

// The chart's description (or author, or name) as it would tell two charts apart.
std::string DescriptionOf(const SimfileContents& contents, const SimfileChart& chart,
                          SimfileFormat format) {
  if (format == SimfileFormat::kDwi) return {};
  std::string found[3];  // #DESCRIPTION, #CHARTNAME, #CREDIT
  for (const Tag& tag : contents.tags) {
    // Only tags wholly inside the chart's span count, so a #CREDIT among the song tags is not
    // taken for the chart's own.
    if (tag.begin < chart.begin || tag.end > chart.end) continue;
    // A .sm chart is a single #NOTES tag whose second field is the description. The index is in
    // range because ReadSimfileContents refuses a #NOTES tag without its six fields.
    if (format == SimfileFormat::kSm) return std::string(TrimBlanks(tag.values[1].text));
    const std::string value(TrimBlanks(tag.values[0].text));
    // A repeated tag overwrites the earlier one, even with an empty value.
    if (EqualsIgnoringAsciiCase(tag.name, "DESCRIPTION")) found[0] = value;
    if (EqualsIgnoringAsciiCase(tag.name, "CHARTNAME")) found[1] = value;
    if (EqualsIgnoringAsciiCase(tag.name, "CREDIT")) found[2] = value;
  }
  // The array's order is the order of preference, so a credit shows only where both description
  // and chart name are empty.
  for (const std::string& text : found) {
    if (!text.empty()) return text;
  }
  return {};
}

// The measure's rows put to 16 sixteenths: exact on the grid, else the nearest row in time,
// the earlier on a tie; 16 is row 1 of the next measure.
std::int64_t SixteenthOf(const SimfileNote& note) {
  const std::int64_t row = note.row;
  const std::int64_t rows = note.rows_in_measure;
  // Rounds 16 * row / rows to the nearest whole, with the "- 1" sending ties down. With 192 rows,
  // row 6 (exactly 0.5) gives 383 / 384 = 0, row 7 gives 415 / 384 = 1, and row 191 gives 6303 /
  // 384 = 16. The row count must be above zero.
  return (32 * row + rows - 1) / (2 * rows);
}

}  // namespace

// Walks the notes once, setting a bit per kept note in a grid of measures, then formats each
// measure as a line. Tails are paired with heads through one held flag per column that carries
// over measure ends, so the notes must come in time order.
ImportedChart ConvertNotes(const SimfileNotes& notes) {
  std::vector<std::array<StepMask, kRowsPerMeasure>> measures(
      static_cast<std::size_t>(notes.measure_count));
  ImportedChart imported;
  ImportLosses& losses = imported.losses;
  std::array<bool, kSingleColumns> held{};
  const auto note_loss = [&](std::int32_t measure) {
    const std::int32_t line = measure + 1;
    // Comparing with the last entry alone is enough to list a line once, as long as the notes come
    // in measure order.
    if (losses.first_lines.size() < kLossLinesShown &&
        (losses.first_lines.empty() || losses.first_lines.back() != line)) {
      losses.first_lines.push_back(line);
    }
  };
  for (const SimfileNote& note : notes.notes) {
    // Also keeps the index into held in range; such a note is not counted as a loss.
    if (note.column >= kSingleColumns) continue;
    bool& column_held = held[note.column];
    bool placed = false;
    bool dropped = false;
    switch (note.kind) {
      case NoteKind::kTap:
        placed = true;
        break;
      case NoteKind::kHoldHead:
      case NoteKind::kRollHead:
        placed = true;
        ++losses.holds;
        // A second head in a held column means the earlier hold never ended. The column stays
        // held, so the next tail closes the later one.
        if (column_held) ++losses.unended_holds;
        column_held = true;
        note_loss(note.measure);
        break;
      case NoteKind::kTail:
        if (column_held) {
          // A tail that closes a hold adds no loss here, since the hold was counted at its head.
          column_held = false;
        } else {
          ++losses.lone_ends;
          dropped = true;
        }
        break;
      default:
        dropped = true;
        break;
    }
    // A note dropped takes its keysound with it; a note kept loses its keysound alone.
    if (dropped || note.keysound_index) {
      ++losses.dropped;
      note_loss(note.measure);
    }
    if (!placed) continue;
    std::size_t measure = static_cast<std::size_t>(note.measure);
    std::int64_t row = SixteenthOf(note);
    if (!note.OnSixteenthGrid()) {
      ++losses.moved;
      note_loss(note.measure);
    }
    // Row 191 of 192 in measure 3 rounds to 16 and so lands on row 0 of measure 4, while its loss
    // stays reported on the line of measure 3.
    if (row == kRowsPerMeasure) {
      ++measure;
      row = 0;
    }
    if (measure >= measures.size()) measures.resize(measure + 1);
    // Notes of one row share a mask, and two that round to the same row and column become a single
    // step.
    measures[measure][static_cast<std::size_t>(row)] |= StepMask{1} << note.column;
  }
  // Columns still held after the last note are holds the chart never closed.
  losses.unended_holds += std::count(held.begin(), held.end(), true);

  imported.lines.reserve(measures.size());
  MeasureBuffer buffer;
  for (std::size_t i = 0; i < measures.size(); ++i) {
    buffer.steps = measures[i];
    buffer.measure_no = static_cast<std::int32_t>(i + 1);
    imported.lines.push_back(FormatMeasureLine(buffer));
  }
  return imported;
}

SimfileListing ListSingleCharts(std::string_view text, SimfileFormat format,
                                const std::string& path) {
  SimfileListing listing;
  listing.format = format;
  listing.contents = ReadSimfileContents(text, format, path);
  const std::vector<SimfileChart>& charts = listing.contents.charts;
  for (std::size_t i = 0; i < charts.size(); ++i) {
    if (!EqualsIgnoringAsciiCase(TrimBlanks(charts[i].steps_type), "dance-single")) continue;
    // Keeps the index among all charts, not among the choices, so ImportChart finds the right one
    // when charts of other types stand between.
    listing.choices.push_back({i, charts[i].difficulty, charts[i].meter,
                               DescriptionOf(listing.contents, charts[i], format)});
  }
  if (listing.choices.empty()) {
    std::string what = "ﾌｧｲﾙ " + path + " に dance-single の譜面がありません";
    if (!charts.empty()) what += " (" + charts.front().steps_type + " などの譜面だけがあります)";
    throw SimfileError(what);
  }
  return listing;
}

std::string ChoiceListText(const SimfileListing& listing) {
  std::string text;
  for (std::size_t i = 0; i < listing.choices.size(); ++i) {
    const ChartChoice& choice = listing.choices[i];
    text += std::to_string(i + 1) + ": " + choice.difficulty + " " + choice.meter;
    if (!choice.description.empty()) text += " " + choice.description;
    text += "\n";
  }
  return text;
}

// A number wins over a difficulty when both are given. The result holds an index counted from 0,
// or else the message to show.
std::variant<std::size_t, std::string> PickChart(const SimfileListing& listing,
                                                 const ChartPick& pick) {
  const std::size_t count = listing.choices.size();
  if (pick.number) {
    // The test against 1 comes first, so a negative number is never cast to an unsigned size.
    if (*pick.number < 1 || static_cast<std::size_t>(*pick.number) > count) {
      return "譜面の番号は 1 から " + std::to_string(count) + " までです:\n" +
             ChoiceListText(listing);
    }
    return static_cast<std::size_t>(*pick.number - 1);
  }
  if (!pick.difficulty) {
    if (count == 1) return std::size_t{0};
    return "dance-single の譜面が " + std::to_string(count) +
           " つあります. --difficulty か --chart で選んでください:\n" + ChoiceListText(listing);
  }
  // A name that is no known difficulty leaves this empty, and the charts' names are then compared
  // as written, ignoring case. Otherwise both sides go through the same reading, so different
  // names of one difficulty match.
  const std::optional<Difficulty> wanted = DifficultyFromAnyName(*pick.difficulty);
  std::vector<std::size_t> matching;
  for (std::size_t i = 0; i < count; ++i) {
    const std::string& name = listing.choices[i].difficulty;
    if (wanted ? DifficultyFromAnyName(name) == wanted
               : EqualsIgnoringAsciiCase(name, *pick.difficulty)) {
      matching.push_back(i);
    }
  }
  if (matching.size() == 1) return matching.front();
  if (matching.empty()) {
    return "難易度 " + *pick.difficulty + " の dance-single の譜面がありません:\n" +
           ChoiceListText(listing);
  }
  return "難易度 " + *pick.difficulty + " の譜面が " + std::to_string(matching.size()) +
         " つあります. --chart で番号を選んでください:\n" + ChoiceListText(listing);
}

ImportedChart ImportChart(std::string_view text, const SimfileListing& listing, std::size_t choice,
                          const std::string& path) {
  // The choice goes through the listing to the file's own chart index; at() throws on an index
  // outside either list.
  const SimfileChart& chart = listing.contents.charts.at(listing.choices.at(choice).chart);
  const auto refuse_over_the_limit = [&](std::size_t measures) {
    if (measures <= static_cast<std::size_t>(kMostExportedMeasures)) return;
    throw SimfileError("ﾌｧｲﾙ " + path + " の譜面は長すぎます (" +
                       std::to_string(kMostExportedMeasures) + " 小節まで)");
  };
  const SimfileNotes notes = DecodeChartNotes(text, listing.contents, chart, listing.format, path);
  // Checked before the conversion, because ConvertNotes allocates a grid entry for each measure
  // counted.
  refuse_over_the_limit(static_cast<std::size_t>(notes.measure_count));
  // A note moved past the last row adds a measure, which may take the chart over the limit.
  ImportedChart imported = ConvertNotes(notes);
  refuse_over_the_limit(imported.lines.size());
  return imported;
}

}  // namespace quillforge
