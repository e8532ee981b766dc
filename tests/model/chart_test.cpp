// Taking over a chart file's lines: the last one becomes the measure in progress.
#include "model/chart.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace quillforge {
namespace {

// Loads lists of lines into a Chart and checks how they are split: all but the last stay in
// chart_lines in order, repeats included, and the last is decoded into measure.
TEST(Chart, LoadTakesTheLastLineAsTheMeasureInProgress) {
  Chart chart;
  chart.measure.cursor_row = 7;
  chart.LoadChart({"#003:1000", "#001:2000", "#001:4000", "#0012:0900000000000000"});
  EXPECT_EQ(chart.chart_lines, (ChartLines{"#003:1000", "#001:2000", "#001:4000"}));
  EXPECT_EQ(chart.measure.measure_no, 12);
  // Sixteen step characters give one per row, so the 9 stands on row 2.
  EXPECT_EQ(chart.measure.step(2), kLeft | kRight);
  EXPECT_EQ(chart.measure.cursor_row, 1);

  chart.LoadChart({});
  EXPECT_TRUE(chart.chart_lines.empty());
  EXPECT_EQ(chart.measure.measure_no, 1);
  EXPECT_EQ(chart.measure.steps, MeasureBuffer{}.steps);
}

TEST(Chart, LoadRefusesALastLineThatIsNotAChartLineAndKeepsTheChart) {
  Chart chart;
  chart.chart_lines = {"#001:4000"};
  chart.measure.measure_no = 2;
  // "#002:" has no step characters; the throw must leave lines and measure as they were.
  EXPECT_THROW(chart.LoadChart({"#001:1000", "#002:"}), std::invalid_argument);
  EXPECT_EQ(chart.chart_lines, ChartLines{"#001:4000"});
  EXPECT_EQ(chart.measure.measure_no, 2);
}

}  // namespace
}  // namespace quillforge
