// Reading the chart's lines into measures, and counting what their rows hold.
#include "overview/measure_steps.h"

#include <bit>
#include <variant>

namespace quillforge {
namespace {

constexpr PackedSteps kRowBits = 0xF;

// Calls take(number, steps) for every line the editor shows, in the lines' order (a later line
// of a number replaces an earlier one), then for the measure in progress.
template <typename Take>
void ForEachShownMeasure(const Chart& chart, Take&& take) {
  const std::int32_t in_progress = chart.measure.measure_no;
  for (const std::string& text : chart.chart_lines) {
    const auto decoded = DecodeMeasureLine(text);
    const auto* line = std::get_if<DecodedMeasureLine>(&decoded);
    if (line == nullptr || line->measure_no >= in_progress) continue;
    take(line->measure_no, PackSteps(line->steps));
  }
  take(in_progress, PackSteps(chart.measure.steps));
}

}  // namespace

std::int32_t MeasureCount(const Chart& chart) {
  return chart.measure.measure_no;
}

std::map<std::int32_t, PackedSteps> MeasuresWithArrows(const Chart& chart) {
  std::map<std::int32_t, PackedSteps> measures;
  ForEachShownMeasure(chart, [&](std::int32_t number, PackedSteps steps) {
    measures[number] = steps;
  });
  std::erase_if(measures, [](const auto& entry) { return entry.second == 0; });
  return measures;
}

std::vector<PackedSteps> MeasureRows(const Chart& chart, std::int32_t first, std::int32_t last) {
  std::vector<PackedSteps> rows(static_cast<std::size_t>(std::max<std::int64_t>(
      std::int64_t{last} - first + 1, 0)));
  ForEachShownMeasure(chart, [&](std::int32_t number, PackedSteps steps) {
    if (number >= first && number <= last) rows[static_cast<std::size_t>(number - first)] = steps;
  });
  return rows;
}

RowCounts& RowCounts::operator+=(const RowCounts& other) {
  steps += other.steps;
  rows += other.rows;
  jumps += other.jumps;
  hands += other.hands;
  return *this;
}

RowCounts CountRows(PackedSteps steps) {
  RowCounts counts;
  for (int row = kFirstRow; row <= kLastRow; ++row, steps >>= 4) {
    const int arrows = std::popcount(static_cast<unsigned>(steps & kRowBits));
    counts.steps += arrows;
    counts.rows += arrows > 0;
    counts.jumps += arrows == 2;
    counts.hands += arrows >= 3;
  }
  return counts;
}

bool IsStreamMeasure(PackedSteps steps) {
  for (int row = kFirstRow; row <= kLastRow; ++row, steps >>= 4) {
    if ((steps & kRowBits) == 0) return false;
  }
  return true;
}

}  // namespace quillforge
