// The chart line: one measure as text, "#" number ":" step characters, e.g. "#001:4000".
#pragma once

#include <array>
#include <string>
#include <vector>

#include "model/measure_buffer.h"

namespace quillforge {

// The committed chart lines in order; not sorted, duplicates allowed.
using ChartLines = std::vector<std::string>;

// One lowercase hexadecimal digit per step mask 0..15.
inline constexpr std::array<char, 16> step_chars{'0', '1', '2', '3', '4', '5', '6', '7',
                                                 '8', '9', 'a', 'b', 'c', 'd', 'e', 'f'};

// Encodes the measure: 4 characters (rows 1, 5, 9, 13) when only beats hold arrows, 8 (the odd
// rows) when no even row does, else all 16. The rows left out are always empty. The number has
// leading zeros up to three digits and is never cut: 7 is "007", 1000 is "1000".
std::string FormatMeasureLine(const MeasureBuffer& measure);

// Appends the measure in progress to the chart as its new last line; changes nothing else.
void AddMeasureLine(const MeasureBuffer& measure, ChartLines& chart_lines);

}  // namespace quillforge
