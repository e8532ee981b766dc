// Feeds arbitrary bytes to the chart file reader: it either refuses them with a message or
// returns lines that the chart takes over and writes back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "model/chart.h"
#include "storage/chart_file_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  quillforge::ChartLines lines;
  try {
    lines = quillforge::ParseChartFileText(text, "fuzz.vlk");
  } catch (const quillforge::ChartFileError&) {
    return 0;
  }
  const quillforge::ChartLines read = lines;
  quillforge::Chart chart;
  chart.LoadChart(lines);
  // The save appends the measure in progress back: every line but the last comes out as it was
  // read, and the last one decodes to the same measure.
  quillforge::AddMeasureLine(chart.measure, chart.chart_lines);
  if (read.empty()) return 0;
  if (chart.chart_lines.size() != read.size()) std::abort();
  for (std::size_t i = 0; i + 1 < read.size(); ++i) {
    if (chart.chart_lines[i] != read[i]) std::abort();
  }
  const auto before = quillforge::DecodeMeasureLine(read.back());
  const auto after = quillforge::DecodeMeasureLine(chart.chart_lines.back());
  const auto& a = std::get<quillforge::DecodedMeasureLine>(before);
  const auto& b = std::get<quillforge::DecodedMeasureLine>(after);
  if (a.measure_no != b.measure_no || a.steps != b.steps) std::abort();
  return 0;
}
