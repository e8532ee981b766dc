// Encoding the measure in progress as a chart line.
#include "model/measure_line.h"

#include <algorithm>

namespace quillforge {
namespace {

constexpr std::size_t kMinNumberDigits = 3;

bool AllEmpty(const MeasureBuffer& measure, bool (*counts)(int row)) {
  for (int row = kFirstRow; row <= kLastRow; ++row) {
    if (counts(row) && measure.step(row) != kNoArrow) return false;
  }
  return true;
}

// The row step between written rows: 4 for beats only, 2 for eighth notes, 1 for all rows.
int RowStride(const MeasureBuffer& measure) {
  if (AllEmpty(measure, [](int row) { return !IsQuarterNoteRow(row); })) return 4;
  if (AllEmpty(measure, [](int row) { return !IsEighthNoteRow(row); })) return 2;
  return 1;
}

}  // namespace

std::string FormatMeasureLine(const MeasureBuffer& measure) {
  std::string number = std::to_string(measure.measure_no);
  std::string line = "#";
  line.append(kMinNumberDigits - std::min(number.size(), kMinNumberDigits), '0');
  line += number;
  line += ':';
  const int stride = RowStride(measure);
  for (int row = kFirstRow; row <= kLastRow; row += stride) {
    line += step_chars[measure.step(row) & 0xF];
  }
  return line;
}

void AddMeasureLine(const MeasureBuffer& measure, ChartLines& chart_lines) {
  chart_lines.push_back(FormatMeasureLine(measure));
}

}  // namespace quillforge
