// Committing, taking back, resetting and saving the chart.
#include "model/chart.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string_view>

namespace quillforge {

void Chart::CommitMeasure() {
  AddMeasureLine(measure, chart_lines);
  // At the largest number the count stays put: a wrap would write a negative measure number.
  if (measure.measure_no < std::numeric_limits<std::int32_t>::max()) ++measure.measure_no;
  measure.ClearMeasure();
}

void Chart::UndoMeasure() {
  if (measure.measure_no == 1) {
    chart_lines.clear();
  } else {
    --measure.measure_no;
    if (!chart_lines.empty()) chart_lines.pop_back();
  }
  measure.ClearMeasure();
}

void Chart::ResetChart() {
  chart_lines.clear();
  measure.measure_no = 1;
  measure.ClearMeasure();
}

void Chart::LoadChart(ChartLines lines) {
  MeasureBuffer loaded;
  loaded.about_mode = measure.about_mode;
  if (!lines.empty()) {
    const auto decoded = DecodeMeasureLine(lines.back());
    if (!std::holds_alternative<DecodedMeasureLine>(decoded)) {
      throw std::invalid_argument("not a chart line: " + lines.back());
    }
    loaded.steps = std::get<DecodedMeasureLine>(decoded).steps;
    loaded.measure_no = std::get<DecodedMeasureLine>(decoded).measure_no;
    lines.pop_back();
  }
  measure = loaded;
  chart_lines = std::move(lines);
}

void Chart::SaveChart(SaveFileDialog& dialog, TextFileWriter& writer) {
  AddMeasureLine(measure, chart_lines);
  const std::optional<std::string> path = dialog.Execute();
  if (!path) return;
  writer.WriteText(*path, ChartFileText(chart_lines));
}

bool HoldsWork(const Chart& chart) {
  const auto& steps = chart.measure.steps;
  return !chart.chart_lines.empty() ||
         std::any_of(steps.begin(), steps.end(), [](StepMask mask) { return mask != kNoArrow; });
}

std::string ChartFileText(const ChartLines& chart_lines) {
  constexpr std::string_view kLineEnd = "\r\n";
  std::size_t size = 0;
  for (const std::string& line : chart_lines) size += line.size() + kLineEnd.size();
  // Sized once and filled by plain copies: a long chart is saved in one pass over its lines.
  std::string text(size, '\0');
  char* out = text.data();
  for (const std::string& line : chart_lines) {
    out = std::copy(line.begin(), line.end(), out);
    out = std::copy(kLineEnd.begin(), kLineEnd.end(), out);
  }
  return text;
}

}  // namespace quillforge
