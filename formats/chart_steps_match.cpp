// Lays the file's taps out as the export's measures and compares them row by row.
#include "formats/chart_steps_match.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "formats/simfile_chart_notes.h"

namespace quillforge {
namespace {

using Rows = std::array<std::uint8_t, kRowsPerMeasure>;

bool Empty(const Rows& rows) {
  return std::all_of(rows.begin(), rows.end(), [](std::uint8_t mask) { return mask == 0; });
}

}  // namespace

bool SameSteps(const SimfileNotes& notes, const std::vector<SongMeasure>& measures) {
  std::vector<Rows> file;
  for (const SimfileNote& note : notes.notes) {
    // One note the editor cannot hold refuses the whole chart. Past this test the column can serve
    // as a bit number and the row divides evenly below.
    if (note.kind != NoteKind::kTap || note.column >= kSingleColumns || !note.OnSixteenthGrid()) {
      return false;
    }
    const auto measure = static_cast<std::size_t>(note.measure);
    // Scales the row to sixteenths, in 64 bits so that the product cannot overflow: row 3 of 8
    // becomes 3 * 16 / 8 = 6.
    const auto row = static_cast<std::size_t>(static_cast<std::int64_t>(note.row) *
                                              kRowsPerMeasure / note.rows_in_measure);
    // Notes come by measure, so this grows one measure at a time.
    if (measure >= file.size()) file.resize(measure + 1);
    // Columns 0 and 3 on one row give 1 | 8 = 9; a note given twice changes nothing.
    file[measure][row] |= static_cast<std::uint8_t>(1U << note.column);
  }
  // Only the export's side needs its empty end cut off. A file without notes therefore equals
  // measures that are all empty.
  std::size_t written = measures.size();
  while (written > 0 && Empty(measures[written - 1].steps)) --written;
  if (file.size() != written) return false;  // the file's last measure with a note is not empty
  for (std::size_t i = 0; i < written; ++i) {
    // Only the masks are compared, not the measure's `rows`, which says how finely it would be
    // written.
    if (file[i] != measures[i].steps) return false;
  }
  return true;
}

bool ChartHasSteps(std::string_view text, const SimfileContents& contents,
                   const SimfileChart& chart, SimfileFormat format,
                   const std::vector<SongMeasure>& measures) {
  try {
    // The path is left empty because the error that would name it is dropped here. Only
    // SimfileError means "not these steps"; the std::invalid_argument for a chart from other
    // contents still reaches the caller.
    return SameSteps(DecodeChartNotes(text, contents, chart, format, {}), measures);
  } catch (const SimfileError&) {
    return false;
  }
}

const SimfileChart* ChartWithSteps(std::string_view text, const SimfileContents& contents,
                                   SimfileFormat format, const std::vector<SongMeasure>& measures) {
  for (const SimfileChart& chart : contents.charts) {
    if (chart.IsDanceSingle() && ChartHasSteps(text, contents, chart, format, measures)) {
      // Points into contents.charts, so it lasts only as long as that vector stays unchanged.
      return &chart;
    }
  }
  return nullptr;
}

}  // namespace quillforge
