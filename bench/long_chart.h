// What several benchmarks start from: a chart of 100,000 full measures and a scratch folder.
#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <string>

#include "model/chart.h"

namespace quillforge::bench {

inline constexpr int kLongChart = 100'000;

// A measure with an arrow on an even row, so every line takes the full 16-character form.
inline MeasureBuffer FullMeasure() {
  MeasureBuffer measure;
  measure.measure_no = 4321;
  for (int row = 1; row <= 16; ++row) measure.steps[row - 1] = row % 2 ? kUp : kLeft + kRight;
  return measure;
}

// The chart after Enter on 100,000 full measures: their lines, numbered from 1, and the next,
// empty measure in progress.
inline Chart LongChart() {
  Chart chart;
  MeasureBuffer measure = FullMeasure();
  chart.chart_lines.reserve(kLongChart);
  for (measure.measure_no = 1; measure.measure_no <= kLongChart; ++measure.measure_no) {
    AddMeasureLine(measure, chart.chart_lines);
  }
  chart.measure.measure_no = kLongChart + 1;
  return chart;
}

// A fresh folder under /tmp; the benchmark removes it.
inline std::string TempFolder() {
  char name[] = "/tmp/quillforge-bench-XXXXXX";
  if (mkdtemp(name) == nullptr) std::abort();
  return name;
}

}  // namespace quillforge::bench
