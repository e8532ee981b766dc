// The song's measures, laid out from the chart lines: what every format writes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "model/measure_line.h"
#include "model/step_mask.h"

namespace quillforge {

struct SongMeasure {
  // steps[r - 1] holds row r of the 16: a step mask, one byte each, as a long song takes many.
  std::array<std::uint8_t, kRowsPerMeasure> steps{};
  // The fewest rows of 4, 8 or 16 that hold every arrow: 4 for beats only, 8 for eighth notes.
  std::uint8_t rows = 4;
};

// An export writes at most this many measures: far beyond any song, yet small enough that a
// stray large measure number cannot fill the disk.
inline constexpr std::int32_t kMostExportedMeasures = 1'000'000;

// A chart line's number above kMostExportedMeasures. The message is for the user: it names the
// line by its place among the chart lines, from 1, "脚譜の 2 行目: 小節番号 ...".
class ChartTooLongError : public std::runtime_error {
 public:
  ChartTooLongError(std::int32_t measure_no, std::size_t line);
  // The same error named by the file the lines are in: "ﾌｧｲﾙ /c/a.vlk の 2 行目: ...".
  ChartTooLongError(const ChartTooLongError& error, const std::string& file);
  std::int32_t measure_no() const { return measure_no_; }
  std::size_t line() const { return line_; }

 private:
  // place: "脚譜の" or "ﾌｧｲﾙ … の".
  ChartTooLongError(std::int32_t measure_no, std::size_t line, const std::string& place);

  std::int32_t measure_no_;
  std::size_t line_;
};

// The chart line numbered N becomes measure N - 1 of the song, so the first line starts at beat
// 0. Where a number appears more than once, the last such line wins; numbers without a line up
// to the highest one are empty measures. No lines give one empty measure. Throws
// std::invalid_argument for a text that is not a chart line, ChartTooLongError for a number
// above the limit (the first such line; last_line is the line after all the others).
std::vector<SongMeasure> SongMeasuresFromChartLines(const ChartLines& lines);
// The same for the lines with one more after them, as a save appends the measure in progress.
std::vector<SongMeasure> SongMeasuresFromChartLines(const ChartLines& lines,
                                                    std::string_view last_line);

}  // namespace quillforge
