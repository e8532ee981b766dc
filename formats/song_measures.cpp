// From chart lines, in any order and with repeats, to the song's measures in order.
#include "formats/song_measures.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

namespace quillforge {
namespace {

// Eight rows at a time as one 64-bit word, a byte a row: the bytes of the rows that only
// eighth or sixteenth notes use. Made from bytes, so that it holds in either byte order.
std::uint64_t RowMask(const std::array<std::uint8_t, 8>& rows) {
  std::uint64_t mask = 0;
  std::memcpy(&mask, rows.data(), rows.size());
  return mask;
}
const std::uint64_t kOffBeatRows = RowMask({0, 0xFF, 0xFF, 0xFF, 0, 0xFF, 0xFF, 0xFF});
const std::uint64_t kSixteenthRows = RowMask({0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0xFF});

std::uint8_t FewestRows(const SongMeasure& measure) {
  std::uint64_t first = 0;
  std::uint64_t second = 0;
  std::memcpy(&first, measure.steps.data(), sizeof first);
  std::memcpy(&second, measure.steps.data() + sizeof first, sizeof second);
  const std::uint64_t both = first | second;
  if ((both & kOffBeatRows) == 0) return 4;
  if ((both & kSixteenthRows) == 0) return 8;
  return 16;
}

}  // namespace

ChartTooLongError::ChartTooLongError(std::int32_t measure_no, std::size_t line,
                                     const std::string& place)
    : std::runtime_error(place + " " + std::to_string(line) + " 行目: 小節番号 " +
                         std::to_string(measure_no) + " は大きすぎます (書き出せるのは " +
                         std::to_string(kMostExportedMeasures) + " 小節まで)"),
      measure_no_(measure_no),
      line_(line) {}

ChartTooLongError::ChartTooLongError(std::int32_t measure_no, std::size_t line)
    : ChartTooLongError(measure_no, line, "脚譜の") {}

ChartTooLongError::ChartTooLongError(const ChartTooLongError& error, const std::string& file)
    : ChartTooLongError(error.measure_no_, error.line_, "ﾌｧｲﾙ " + file + " の") {}

namespace {

std::vector<SongMeasure> MeasuresOf(const ChartLines& lines,
                                    std::optional<std::string_view> last_line) {
  std::vector<SongMeasure> measures(1);
  measures.reserve(lines.size() + 1);
  std::size_t line_no = 0;
  // In file order, so that a later line with the same number overwrites an earlier one.
  const auto add = [&](std::string_view line) {
    ++line_no;
    const auto result = DecodeMeasureLine(line);
    if (!std::holds_alternative<DecodedMeasureLine>(result)) {
      throw std::invalid_argument("not a chart line: " + std::string(line));
    }
    const DecodedMeasureLine& decoded = std::get<DecodedMeasureLine>(result);
    if (decoded.measure_no > kMostExportedMeasures)
      throw ChartTooLongError(decoded.measure_no, line_no);
    const auto index = static_cast<std::size_t>(decoded.measure_no - 1);
    if (index == measures.size()) {
      measures.emplace_back();  // the usual case: the lines in order
    } else if (index > measures.size()) {
      measures.resize(index + 1);
    }
    SongMeasure& measure = measures[index];
    for (int row = 0; row < kRowsPerMeasure; ++row) {
      measure.steps[row] = static_cast<std::uint8_t>(decoded.steps[row] & 0xF);
    }
    measure.rows = FewestRows(measure);
  };
  for (const std::string& line : lines) add(line);
  if (last_line) add(*last_line);
  return measures;
}

}  // namespace

std::vector<SongMeasure> SongMeasuresFromChartLines(const ChartLines& lines) {
  return MeasuresOf(lines, std::nullopt);
}

std::vector<SongMeasure> SongMeasuresFromChartLines(const ChartLines& lines,
                                                    std::string_view last_line) {
  return MeasuresOf(lines, last_line);
}

}  // namespace quillforge
