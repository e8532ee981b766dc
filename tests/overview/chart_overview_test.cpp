// The overview's measures kept up to date one change at a time agree with the chart read afresh:
// their density, the densest of any stretch, where each starts in the song, and the marks.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "overview/chart_figures.h"
#include "overview/chart_overview.h"
#include "overview/max_tree.h"

namespace quillforge {
namespace {

// Makes random changes to a MaxTree and a ChartOverview and after each one compares them with an
// answer worked out afresh: a plain scan for the tree, a newly built overview for the chart. The
// seeds are fixed, so a failure repeats. The last two tests use timings small enough to follow by
// hand, for start times, the measure at a given second, and the marks of tempo changes and stops.
TEST(MaxTree, TheLargestOfAnyRunAndWhereItFirstStandsAsAScanFindsThem) {
  std::mt19937 random(29);
  for (const std::size_t size : {1u, 2u, 3u, 7u, 64u, 100u}) {
    MaxTree tree(size);
    std::vector<double> values(size, 0.0);
    for (int step = 0; step < 400; ++step) {
      const std::size_t at = random() % size;
      values[at] = static_cast<double>(random() % 5);  // ties are common
      tree.Set(at, values[at]);
      const std::size_t first = random() % size;
      // The run excludes last and is never empty: with size 7 and first 5, last is 6 or 7.
      const std::size_t last = first + 1 + random() % (size - first);
      const auto scan = std::max_element(values.begin() + static_cast<std::ptrdiff_t>(first),
                                         values.begin() + static_cast<std::ptrdiff_t>(last));
      const MaxTree::Most most = tree.Largest(first, last);
      ASSERT_EQ(most.value, *scan) << size << " " << first << ".." << last;
      // max_element returns the first of equal values, so on a tie the tree must name the earliest
      // index too.
      ASSERT_EQ(most.at, static_cast<std::size_t>(scan - values.begin()));
    }
  }
}

TEST(ChartOverview, KeptUpToDateItAgreesWithTheChartReadAfresh) {
  const SongTiming timing{.offset = 0.25, .bpms = {{0, 150}, {10, 75}, {37, 300}},
                          .stops = {{8, 0.5}, {21.5, 1}}};
  std::mt19937 random(7);
  std::vector<PackedSteps> rows(20, 0);
  ChartOverview kept(1, rows, &timing);
  for (int step = 0; step < 300; ++step) {
    if (step % 25 == 24) {
      // Growing fills with empty measures. After a shrink, the kept overview must not bring back
      // the rows it held before.
      rows.resize(1 + random() % 40);
      kept.Resize(static_cast<std::int32_t>(rows.size()));
    } else {
      const std::size_t at = random() % rows.size();
      // Two 32-bit draws fill the 64 bits of a measure, four bits for each of sixteen rows.
      rows[at] = (PackedSteps{random()} << 32) | random();
      kept.SetRows(static_cast<std::int32_t>(at) + 1, rows[at]);
    }
    const ChartOverview fresh(1, rows, &timing);
    ASSERT_EQ(kept.count(), fresh.count());
    for (std::int32_t n = 1; n <= fresh.count(); ++n) {
      ASSERT_EQ(kept.rows(n), fresh.rows(n));
      // Worked out from the rows and not from fresh, so a mistake shared by both overviews would
      // still show.
      ASSERT_DOUBLE_EQ(kept.Rate(n), CountRows(rows[static_cast<std::size_t>(n) - 1]).steps /
                                         MeasureSeconds(timing, n));
      ASSERT_DOUBLE_EQ(kept.StartSeconds(n), fresh.StartSeconds(n));
    }
    const std::int32_t from = 1 + static_cast<std::int32_t>(random() % rows.size());
    const std::int32_t to = from + static_cast<std::int32_t>(random() % (rows.size() - from + 1));
    ASSERT_EQ(kept.DensestOf(from, to).measure_no, fresh.DensestOf(from, to).measure_no);
  }
}

TEST(ChartOverview, EachMeasureSoundsFromItsStartToTheNextOne) {
  const SongTiming timing{.offset = 0, .bpms = {{0, 120}}, .stops = {{4, 1}}};
  const ChartOverview chart(3, std::vector<PackedSteps>(4, 0), &timing);
  // Measure 3 starts at beat 8: 4 s, its stop at beat 4 before it included: 5 s.
  EXPECT_DOUBLE_EQ(chart.StartSeconds(3), 5);
  // Measures 3 to 6 exist, so 7 stands for the end: beat 24 is 12 s, plus the 1 s stop.
  EXPECT_DOUBLE_EQ(chart.StartSeconds(7), 13);  // the end of the last
  struct Case {
    double seconds;
    std::int32_t measure;
  };
  // The measures start at 5, 7, 9 and 11 s. A start belongs to the measure it opens, so 7 gives 4
  // while 6.99 is still 3. Times before the first start give 3, and times from the end at 13 s on
  // give 6.
  for (const Case& test : {Case{-10, 3}, Case{5, 3}, Case{6.99, 3}, Case{7, 4}, Case{12.9, 6},
                           Case{13, 6}, Case{99, 6}}) {
    EXPECT_EQ(chart.MeasureAtSeconds(test.seconds), test.measure) << test.seconds;
  }
}

TEST(ChartOverview, TempoChangesAndStopsFallOnTheirMeasureAndRow) {
  const SongTiming timing{.offset = 0, .bpms = {{0, 120}, {6.5, 90}}, .stops = {{4, 0.5}}};
  const ChartOverview chart(1, std::vector<PackedSteps>(4, 0), &timing);
  // Ends the test on a wrong count, before the indexing below could run past the marks.
  ASSERT_EQ(chart.marks().size(), 3u);
  const auto mark = [&](std::size_t i) {
    const TimingMark& m = chart.marks()[i];
    return std::tuple{m.kind, m.measure_no, m.row, m.value};
  };
  using enum TimingMark::Kind;
  EXPECT_EQ(mark(0), std::tuple(kTempo, 1, 0.0, 120.0));
  // Marks follow the order of their beats, so the stop at beat 4 comes between the two tempos.
  // Their rows count from 0, unlike the rows of steps.
  EXPECT_EQ(mark(1), std::tuple(kStop, 2, 0.0, 0.5));
  // A beat is four rows, so 2.5 beats make row 10.
  EXPECT_EQ(mark(2), std::tuple(kTempo, 2, 10.0, 90.0));  // beat 6.5: 2.5 beats into measure 2
  // A pair of indices into marks(), the second excluded: measure 2 has marks 1 and 2. Measure 3
  // has none, so both its ends are 3.
  EXPECT_EQ(chart.MarksOf(2), std::pair(std::size_t{1}, std::size_t{3}));
  EXPECT_EQ(chart.MarksOf(3), std::pair(std::size_t{3}, std::size_t{3}));
}

}  // namespace
}  // namespace quillforge
