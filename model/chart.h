// The chart: the measure in progress and the committed chart lines. The document (document/)
// makes every change of it, a whole file's lines taken over through LoadChart.
#pragma once

#include <string>

#include "model/measure_buffer.h"
#include "model/measure_line.h"

namespace quillforge {

struct Chart {
  MeasureBuffer measure;
  // Through commits alone this holds one line for each measure 1 .. measure_no - 1; every save
  // adds one more. So whenever measure_no is above 1 there is a last line to take back.
  ChartLines chart_lines;

  // Takes over the lines of a chart file: every line but the last becomes a committed line as it
  // stands, the last one the measure in progress with the cursor on row 1, so the chart is as it
  // was just before the save that wrote them. No lines give an empty chart at measure 1. The
  // credits mode stays. A last line that is not a chart line throws std::invalid_argument and
  // leaves the chart as it was.
  void LoadChart(ChartLines lines);
};

// Whether the chart holds anything that replacing it would lose: a committed line, or an arrow in
// the measure in progress.
bool HoldsWork(const Chart& chart);

// The chart file's text: every line followed by CR LF, nothing else.
std::string ChartFileText(const ChartLines& chart_lines);

}  // namespace quillforge
