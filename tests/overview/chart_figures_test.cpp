// The chart's figures for small charts, each expectation worked out by hand: at 120 BPM a
// measure of four beats lasts 2 seconds.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "overview/chart_figures.h"

namespace quillforge {
namespace {

constexpr double kMeasureAt120 = 2.0;

struct FiguresCase {
  const char* name;
  ChartLines lines;  // the last one the measure in progress, as in a chart file
  std::optional<SongTiming> timing;
  std::int64_t measures, steps, rows, jumps, hands;
  std::optional<double> seconds, peak, median;
  std::string breakdown;
  std::int64_t stream_measures;
};

const std::string kFull = "1111111111111111";
const SongTiming k120{};
const SongTiming kFasterFromMeasure2{.offset = 0, .bpms = {{0, 120}, {4, 240}}, .stops = {}};
const SongTiming kStopOnMeasure2{.offset = 1.5, .bpms = {{0, 120}}, .stops = {{4, 1.0}}};

const FiguresCase kCases[] = {
    {"an empty chart is one empty measure", {}, k120, 1, 0, 0, 0, 0, kMeasureAt120, 0, 0, "", 0},
    {"one arrow", {"#001:1000", "#002:0000"}, k120, 2, 1, 1, 0, 0, 2 * kMeasureAt120,
     1 / kMeasureAt120, 1 / kMeasureAt120, "", 0},
    // Rows 1, 5, 9, 13 hold left+down (a jump), nothing, left+down+up (a hand), nothing; then all
    // four arrows on row 1 (a hand). Measure 1: 5 steps, measure 2: 4.
    {"jumps and hands", {"#001:3070", "#002:f000", "#003:0000"}, k120, 3, 9, 3, 1, 2,
     3 * kMeasureAt120, 5 / kMeasureAt120, (5 / kMeasureAt120 + 4 / kMeasureAt120) / 2, "", 0},
    {"the median of an odd count is the middle one",
     {"#001:1000", "#002:1111", "#003:1100", "#004:0000"}, k120, 4, 7, 7, 0, 0, 4 * kMeasureAt120,
     4 / kMeasureAt120, 2 / kMeasureAt120, "", 0},
    // Stream measures 1, 2, 4 and 7: runs of 2, 1 and 1 with 1 and 2 measures between them.
    {"streams and the gaps between them",
     {"#001:" + kFull, "#002:" + kFull, "#003:1110", "#004:" + kFull, "#007:" + kFull,
      "#008:0000"},
     k120, 8, 67, 67, 0, 0, 8 * kMeasureAt120, 16 / kMeasureAt120, 16 / kMeasureAt120,
     "2 (1) 1 (2) 1", 4},
    {"a measure's last line is the one shown",
     {"#001:" + kFull, "#001:1000", "#002:0000"}, k120, 2, 1, 1, 0, 0, 2 * kMeasureAt120,
     1 / kMeasureAt120, 1 / kMeasureAt120, "", 0},
    {"a line beyond the measure in progress is not the chart's", {"#005:" + kFull, "#002:2000"},
     k120, 2, 1, 1, 0, 0, 2 * kMeasureAt120, 1 / kMeasureAt120, 1 / kMeasureAt120, "", 0},
    {"the measure in progress counts, a stream too", {"#001:0000", "#002:" + kFull}, k120, 2, 16,
     16, 0, 0, 2 * kMeasureAt120, 16 / kMeasureAt120, 16 / kMeasureAt120, "1", 1},
    // Measure 1 at 120 BPM lasts 2 s, measures 2 and 3 at 240 BPM 1 s each.
    {"a tempo change", {"#001:1111", "#002:1111", "#003:0000"}, kFasterFromMeasure2, 3, 8, 8, 0,
     0, 2 + 1 + 1, 4 / 1.0, (4 / 2.0 + 4 / 1.0) / 2, "", 0},
    // The stop on measure 2's first beat holds it 1 s longer: 3 s; the offset shifts nothing.
    {"a stop", {"#001:0000", "#002:1111"}, kStopOnMeasure2, 2, 4, 4, 0, 0, 2 + 3, 4 / 3.0,
     4 / 3.0, "", 0},
    {"an offset far out changes no length", {"#001:1111", "#002:0000"},
     SongTiming{.offset = 1e17, .bpms = {{0, 120}}, .stops = {}}, 2, 4, 4, 0, 0, 4, 2, 2, "", 0},
    {"without the song's timing the length and rates are unknown",
     {"#001:3000", "#002:" + kFull}, std::nullopt, 2, 18, 17, 1, 0, std::nullopt, std::nullopt,
     std::nullopt, "1", 1},
};

TEST(ChartFigures, SmallChartsCountAsWorkedOutByHand) {
  for (const FiguresCase& test : kCases) {
    SCOPED_TRACE(test.name);
    Chart chart;
    chart.LoadChart(test.lines);
    const ChartFigures figures = FiguresOf(chart, test.timing ? &*test.timing : nullptr);
    EXPECT_EQ(figures.measures, test.measures);
    EXPECT_EQ(figures.counts.steps, test.steps);
    EXPECT_EQ(figures.counts.rows, test.rows);
    EXPECT_EQ(figures.counts.jumps, test.jumps);
    EXPECT_EQ(figures.counts.hands, test.hands);
    EXPECT_EQ(figures.breakdown, test.breakdown);
    EXPECT_EQ(figures.stream_measures, test.stream_measures);
    for (const auto& [what, got, want] :
         {std::tuple{"seconds", figures.seconds, test.seconds},
          std::tuple{"peak", figures.peak_nps, test.peak},
          std::tuple{"median", figures.median_nps, test.median}}) {
      SCOPED_TRACE(what);
      ASSERT_EQ(got.has_value(), want.has_value());
      if (want) {
        EXPECT_DOUBLE_EQ(*got, *want);
      }
    }
  }
}

struct BreakdownCase {
  std::vector<std::int32_t> streams;  // the stream measures; every other measure holds one arrow
  std::string breakdown;
};

TEST(ChartFigures, TheBreakdownInThePlayersNotation) {
  const BreakdownCase cases[] = {
      {{}, ""},
      {{1}, "1"},
      {{5, 6, 7}, "3"},
      {{1, 3}, "1 (1) 1"},
      {{2, 3, 10, 11, 12, 13, 20}, "2 (6) 4 (6) 1"},
      {{1, 2147483646}, "1 (2147483644) 1"},
  };
  for (const BreakdownCase& test : cases) {
    std::map<std::int32_t, PackedSteps> measures;
    for (std::int32_t n = 1; n <= 25; ++n) measures[n] = 1;
    for (const std::int32_t n : test.streams) measures[n] = 0x1111111111111111;
    EXPECT_EQ(StreamBreakdown(measures), test.breakdown);
  }
}

}  // namespace
}  // namespace quillforge
