// Taking over a chart file's lines, and the chart file's text.
#include "model/chart.h"

#include <algorithm>
#include <stdexcept>
#include <string_view>

namespace quillforge {

void Chart::LoadChart(ChartLines lines) {
  MeasureBuffer loaded;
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
