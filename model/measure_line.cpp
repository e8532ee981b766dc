// Encoding the measure in progress as a chart line.
#include "model/measure_line.h"

#include <algorithm>

namespace quillforge {
namespace {

// Converts a measure to its chart line and back. FormatMeasureLine picks the coarsest row step
// that loses no arrow, and DecodeMeasureLine derives the same step from the number of characters.
// Decoding and formatting again keeps the arrows but not always the bytes:
// "#0001:4000000000000000" comes back as "#001:4000".
constexpr std::size_t kMinNumberDigits = 3;

bool AllEmpty(const MeasureBuffer& measure, bool (*counts)(int row)) {
  for (int row = kFirstRow; row <= kLastRow; ++row) {
    if (counts(row) && measure.step(row) != kNoArrow) return false;
  }
  return true;
}

// The row step between written rows: 4 for beats only, 2 for eighth notes, 1 for all rows.
int RowStride(const MeasureBuffer& measure) {
  // The coarsest step is tried first, so an empty measure takes four characters. An arrow on row 3
  // rules out 4 but not 2; one on row 2 leaves only 1.
  if (AllEmpty(measure, [](int row) { return !IsQuarterNoteRow(row); })) return 4;
  if (AllEmpty(measure, [](int row) { return !IsEighthNoteRow(row); })) return 2;
  return 1;
}

}  // namespace

std::string FormatMeasureLine(const MeasureBuffer& measure) {
  std::string number = std::to_string(measure.measure_no);
  std::string line = "#";
  // The min keeps the unsigned subtraction from wrapping: "7" gets two zeros, "1000" gets none.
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

namespace {

constexpr std::int32_t kLargestMeasureNo = 2147483647;

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::variant<DecodedMeasureLine, MeasureLineFault> DecodeMeasureLine(std::string_view line) {
  if (line.empty() || line.front() != '#') return MeasureLineFault::kNoHash;
  std::size_t at = 1;
  std::int64_t number = 0;
  const std::size_t digits_start = at;
  for (; at < line.size() && line[at] >= '0' && line[at] <= '9'; ++at) {
    // Past the largest number only whether it is too large matters.
    if (number <= kLargestMeasureNo) number = number * 10 + (line[at] - '0');
  }
  if (at == digits_start) return MeasureLineFault::kNoNumber;
  if (at == line.size() || line[at] != ':') return MeasureLineFault::kNoColon;
  if (number < 1 || number > kLargestMeasureNo) return MeasureLineFault::kNumberOutOfRange;
  const std::string_view digits = line.substr(at + 1);
  const std::size_t count = digits.size();
  // A bad character is reported ahead of a wrong count: "40x" gives kBadStepChar, "400" gives
  // kBadStepCount. Returning here also keeps a count of 0 from the division below.
  if (count != 4 && count != 8 && count != 16) {
    for (char c : digits) {
      if (HexValue(c) < 0) return MeasureLineFault::kBadStepChar;
    }
    return MeasureLineFault::kBadStepCount;
  }
  DecodedMeasureLine decoded;
  decoded.measure_no = static_cast<std::int32_t>(number);
  // Four digits give a stride of 4, so the second lands in steps[4], which is row 5; rows skipped
  // stay empty.
  const std::size_t stride = kRowsPerMeasure / count;
  for (std::size_t i = 0; i < count; ++i) {
    const int value = HexValue(digits[i]);
    if (value < 0) return MeasureLineFault::kBadStepChar;
    decoded.steps[i * stride] = value;
  }
  return decoded;
}

}  // namespace quillforge
