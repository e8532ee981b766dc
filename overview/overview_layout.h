// The overview picture's own measures, at scale 1 (every length is multiplied by the scale),
// and where each measure stands: columns of measures, top to bottom and left to right, under a
// strip of the chart's density.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>

namespace quillforge::overview_layout {

// The density strip along the top.
inline constexpr int kStripHeight = 40;
// Between the strip and the first measure of each column.
inline constexpr int kStripGap = 8;
// A measure: four lanes of 16 rows.
inline constexpr int kLaneWidth = 5;
inline constexpr int kRowHeight = 2;
inline constexpr int kLanes = 4;
inline constexpr int kMeasureWidth = kLanes * kLaneWidth;
inline constexpr int kMeasureHeight = 16 * kRowHeight;
// Left of each measure its number (every 4 measures), right of it its tempo changes and stops.
inline constexpr int kNumberWidth = 30;
inline constexpr int kMarkWidth = 34;
inline constexpr int kMeasureGap = 3;  // between measures of a column
inline constexpr int kColumnGap = 4;
inline constexpr int kColumnPitch = kNumberWidth + kMeasureWidth + kMarkWidth + kColumnGap;
inline constexpr int kMeasurePitch = kMeasureHeight + kMeasureGap;
// The text of numbers and marks.
inline constexpr int kTextHeight = 9;
inline constexpr int kNumberEvery = 4;
// Without --columns a picture holds at least this many measures a column, and a multiple of the
// numbered measures' step.
inline constexpr int kDefaultMeasuresPerColumn = 16;

// Without --columns: the measures a column that make the picture of count measures about as
// wide as it is tall, and never fewer than kDefaultMeasuresPerColumn.
inline int MeasuresPerColumnFor(std::int64_t count) {
  // per_column x kMeasurePitch = columns x kColumnPitch, with columns = count / per_column.
  const std::int64_t squared = count * kColumnPitch / kMeasurePitch;
  std::int64_t per_column = kDefaultMeasuresPerColumn;
  while (per_column * per_column < squared) per_column += kNumberEvery;
  return static_cast<int>(per_column);
}

struct Box {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

// Where the measures first.. stand, per_column to a column, at a scale; the strip is drawn
// over the whole width separately.
struct Placement {
  std::int32_t first = 1;
  int per_column = kDefaultMeasuresPerColumn;
  int scale = 1;

  int ColumnOf(std::int32_t measure_no) const { return (measure_no - first) / per_column; }
  // The measure's four lanes of rows, the picture's origin at the top left.
  Box MeasureBox(std::int32_t measure_no) const {
    const int index = (measure_no - first) % per_column;
    return {(ColumnOf(measure_no) * kColumnPitch + kNumberWidth) * scale,
            (kStripHeight + kStripGap + index * kMeasurePitch) * scale, kMeasureWidth * scale,
            kMeasureHeight * scale};
  }
  // The whole column the measure stands in, its number and marks included.
  Box ColumnBox(std::int32_t measure_no) const {
    return {ColumnOf(measure_no) * kColumnPitch * scale, 0, kColumnPitch * scale, Height()};
  }
  int Height() const { return (kStripHeight + kStripGap + per_column * kMeasurePitch) * scale; }
  std::int64_t Width(std::int64_t columns) const { return columns * kColumnPitch * scale; }
  // The measure whose box (with its share of the gaps) holds the point; none above the
  // measures or beyond a column's last measure.
  std::optional<std::int32_t> MeasureAt(int x, int y) const {
    const int top = (kStripHeight + kStripGap) * scale;
    if (x < 0 || y < top) return std::nullopt;
    const int column = x / (kColumnPitch * scale);
    const int index = (y - top) / (kMeasurePitch * scale);
    if (index >= per_column) return std::nullopt;
    return first + column * per_column + index;
  }
};

}  // namespace quillforge::overview_layout
