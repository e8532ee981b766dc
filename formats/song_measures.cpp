// From chart lines, in any order and with repeats, to the song's measures in order.
#include "formats/song_measures.h"

#include <algorithm>
#include <optional>
#include <string>

namespace quillforge {
namespace {

bool OnlyOnRows(const SongMeasure& measure, int stride) {
  for (int row = 0; row < kRowsPerMeasure; ++row) {
    if (row % stride != 0 && measure.steps[row] != kNoArrow) return false;
  }
  return true;
}

int FewestRows(const SongMeasure& measure) {
  if (OnlyOnRows(measure, 4)) return 4;
  if (OnlyOnRows(measure, 2)) return 8;
  return 16;
}

}  // namespace

ChartTooLongError::ChartTooLongError(std::int32_t measure_no)
    : std::runtime_error("小節番号 " + std::to_string(measure_no) + " は大きすぎます (書き出せるのは " +
                         std::to_string(kMostExportedMeasures) + " 小節まで)") {}

namespace {

std::vector<SongMeasure> MeasuresOf(const ChartLines& lines,
                                    std::optional<std::string_view> last_line) {
  std::vector<DecodedMeasureLine> decoded;
  decoded.reserve(lines.size() + 1);
  std::int32_t highest = 1;
  const auto decode = [&](std::string_view line) {
    const auto result = DecodeMeasureLine(line);
    if (!std::holds_alternative<DecodedMeasureLine>(result)) {
      throw std::invalid_argument("not a chart line: " + std::string(line));
    }
    decoded.push_back(std::get<DecodedMeasureLine>(result));
    if (decoded.back().measure_no > kMostExportedMeasures) {
      throw ChartTooLongError(decoded.back().measure_no);
    }
    highest = std::max(highest, decoded.back().measure_no);
  };
  for (const std::string& line : lines) decode(line);
  if (last_line) decode(*last_line);
  std::vector<SongMeasure> measures(static_cast<std::size_t>(highest));
  // In file order, so that a later line with the same number overwrites an earlier one.
  for (const DecodedMeasureLine& line : decoded) {
    SongMeasure& measure = measures[static_cast<std::size_t>(line.measure_no - 1)];
    measure.steps = line.steps;
    measure.rows = FewestRows(measure);
  }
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
