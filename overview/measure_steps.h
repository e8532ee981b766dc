// The chart's measures as a view of the whole chart reads them: measures 1 up to the measure in
// progress, each with the rows the editor shows for it, and what its rows hold.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "model/chart.h"
#include "model/chart_edit.h"

namespace quillforge {

// The measures the editor shows: 1 up to the measure in progress. A line numbered beyond it is
// never shown, so it is not the chart's.
std::int32_t MeasureCount(const Chart& chart);

// The measures holding arrows, by number: the measure in progress, and for every other number
// its last line, as paging shows it.
std::map<std::int32_t, PackedSteps> MeasuresWithArrows(const Chart& chart);

// The rows of measures first..last, one entry each (empty where nothing is written).
std::vector<PackedSteps> MeasureRows(const Chart& chart, std::int32_t first, std::int32_t last);

// What a measure's rows hold: arrows, rows with any, rows of two (jumps), of three or four
// (hands).
struct RowCounts {
  std::int64_t steps = 0;
  std::int64_t rows = 0;
  std::int64_t jumps = 0;
  std::int64_t hands = 0;
  RowCounts& operator+=(const RowCounts& other);
};
RowCounts CountRows(PackedSteps steps);

// A stream measure: every one of its 16 rows holds an arrow.
bool IsStreamMeasure(PackedSteps steps);

// Measure N begins on beat 4(N - 1) of the song.
constexpr double MeasureStartBeat(std::int64_t measure_no) {
  return 4.0 * static_cast<double>(measure_no - 1);
}

}  // namespace quillforge
