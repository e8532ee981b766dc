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

inline Chart LongChart() {
  Chart chart;
  for (int i = 0; i < kLongChart; ++i) {
    chart.measure.steps = FullMeasure().steps;
    chart.CommitMeasure();
  }
  return chart;
}

// A fresh folder under /tmp; the benchmark removes it.
inline std::string TempFolder() {
  char name[] = "/tmp/quillforge-bench-XXXXXX";
  if (mkdtemp(name) == nullptr) std::abort();
  return name;
}

}  // namespace quillforge::bench
