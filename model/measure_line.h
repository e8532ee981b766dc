// The chart line: one measure as text, "#" number ":" step characters, e.g. "#001:4000".
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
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

// What makes a text not a chart line.
enum class MeasureLineFault {
  kNoHash,           // the line does not begin with "#"
  kNoNumber,         // no decimal digit follows "#"
  kNumberOutOfRange, // the number is 0 or above 2147483647
  kNoColon,          // the number is not followed by ":"
  kBadStepCount,     // not exactly 4, 8 or 16 step characters
  kBadStepChar,      // a step character that is not a hexadecimal digit
};

// A chart line read back: its number and the arrows of its 16 rows.
struct DecodedMeasureLine {
  std::int32_t measure_no = 1;
  std::array<StepMask, kRowsPerMeasure> steps{};
};

// Reads "#", a decimal number 1..2147483647 (leading zeros allowed), ":" and exactly 4, 8 or 16
// hexadecimal digits of either case, nothing else. The digits go back onto the rows they were
// written from: 4 onto rows 1, 5, 9, 13; 8 onto the odd rows; 16 onto every row. Every digit is
// kept, three or four arrows included.
std::variant<DecodedMeasureLine, MeasureLineFault> DecodeMeasureLine(std::string_view line);

// Appends the measure in progress to the chart as its new last line; changes nothing else.
void AddMeasureLine(const MeasureBuffer& measure, ChartLines& chart_lines);

}  // namespace quillforge
