// The play plan against the one formula: every expected sample computed here from the case's own
// beat-to-seconds function, written out by hand, never by the code under test.
#include "sound/play_plan.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace quillforge {
namespace {

// Checks play plans, the sample positions of rows and clicks, against positions worked out
// separately in the test. Cases supplies timings, each with a hand-written beat-to-seconds
// function; MakeChart turns a case into the chart given to MakePlayPlan, while Rows reads the same
// digits for the expected side. The first test compares the two sample by sample. The later ones
// use small fixed charts for ranges of measures, competing lines, looping and refused input, and
// the last covers the filtering of unusable tempos and stops.
constexpr double kRate = 48000;

struct TimingCase {
  std::string name;
  SongTiming timing;
  std::function<double(double)> seconds_at_beat;  // by hand, for this case alone
  ChartLines lines;                               // committed lines
  std::string in_progress;                        // the measure on screen, as a line
  bool metronome = true;
};

// The measure on screen goes through DecodeMeasureLine, but the committed lines stay text for the
// plan to read. The expected side uses neither result, only the case's strings.
Chart MakeChart(const TimingCase& c) {
  Chart chart;
  chart.chart_lines = c.lines;
  const auto decoded = std::get<DecodedMeasureLine>(DecodeMeasureLine(c.in_progress));
  chart.measure.measure_no = decoded.measure_no;
  chart.measure.steps = decoded.steps;
  return chart;
}

// Rows as 16 masks from a line's digits (4, 8 or 16), the test's own reading.
std::array<int, 16> Rows(const std::string& digits) {
  std::array<int, 16> rows{};
  const int spacing = 16 / static_cast<int>(digits.size());
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // Each digit is a hexadecimal mask of arrows. In "0f00" the spacing is 4, so mask 15 lands at
    // index 4, which is row 5; the rows between digits stay 0.
    rows[i * spacing] = std::stoi(std::string(1, digits[i]), nullptr, 16);
  }
  return rows;
}

std::vector<TimingCase> Cases() {
  std::vector<TimingCase> cases;
  cases.push_back({"120 BPM, no offset, measure 1 after a silent lead-in",
                   {0, {{0, 120}}, {}},
                   [](double b) { return b * 0.5; },
                   {},
                   "#001:1204"});
  cases.push_back({"150 BPM, beat 0 at 0.5 s, eighths after a lead-in with its line",
                   {-0.5, {{0, 150}}, {}},
                   [](double b) { return 0.5 + b * 60 / 150; },
                   {"#001:8000", "#002:10203040"},
                   "#003:01020408"});
  // A sixteenth here lasts about 4161.85 samples, so each row must be rounded from its own time;
  // adding up a rounded step would drift off the expected samples.
  cases.push_back({"173 BPM, offset 0.123, sixteenths off the sample grid",
                   {0.123, {{0, 173}}, {}},
                   [](double b) { return -0.123 + b * 60 / 173; },
                   {"#004:9999"},
                   "#005:1248124812481248"});
  // Beat 6 is row 9 of measure 2, reached at 3 s. Rows are 6000 samples apart before it and 4000
  // after it.
  cases.push_back({"tempo change mid-measure, 120 to 180 at beat 6",
                   {0, {{0, 120}, {6, 180}}, {}},
                   [](double b) { return b <= 6 ? b * 0.5 : 3 + (b - 6) / 3; },
                   {"#001:1111"},
                   "#002:1111111111111111"});
  // The lead-in covers beats -4 to 0, before the first tempo entry, and must still run at 200 BPM:
  // it starts 1.2 s before beat 0, at -1.45 s.
  cases.push_back({"tempo change before the lead-in holds, 200 BPM from beat 0 back",
                   {0.25, {{0, 200}, {2, 100}}, {}},
                   [](double b) { return -0.25 + (b <= 2 ? b * 0.3 : 0.6 + (b - 2) * 0.6); },
                   {},
                   "#001:12481248"});
  // Beat 5.5 is row 7, the digit 3. The strict comparison keeps that row at 2.75 s, and row 8
  // moves from 2.875 s to 3.125 s.
  cases.push_back({"stop of 0.25 s at beat 5.5: the row on it sounds before the hold",
                   {0, {{0, 120}}, {{5.5, 0.25}}},
                   [](double b) { return b * 0.5 + (b > 5.5 ? 0.25 : 0); },
                   {"#001:0000"},
                   "#002:0000003000010000" /* a jump on the stop, a step after */});
  // Beat 8 is the first row of measure 3, so measure_start falls before the 0.5 s hold, and the
  // rows after it come later. Beat 5 is row 5 of the lead-in, where "0f00" has its arrows.
  cases.push_back({"stops on the measure's first row and in the lead-in, no metronome",
                   {0, {{0, 90}}, {{5, 1.0}, {8, 0.5}}},
                   [](double b) {
                     return b * 60 / 90 + (b > 5 ? 1.0 : 0) + (b > 8 ? 0.5 : 0);
                   },
                   {"#002:0f00"},
                   "#003:1000000000000001",
                   false});
  return cases;
}

TEST(PlayPlanTest, EveryRowAndClickSitsWhereTheFormulaPutsIt) {
  for (const TimingCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    const Chart chart = MakeChart(c);
    const std::int32_t measure = chart.measure.measure_no;
    const PlayPlan plan = MakePlayPlan(chart, measure, measure, c.timing, c.metronome);

    // Beats count from 0 at measure 1, row 1, with four rows to a beat: measure 2, row 7 is 4 +
    // 1.5 = 5.5. Measure 0, the lead-in of measure 1, starts at beat -4.
    const auto beat_of = [](std::int64_t m, int row) { return 4.0 * (m - 1) + (row - 1) / 4.0; };
    const double t0 = c.seconds_at_beat(beat_of(measure - 1, 1));
    const auto sample = [&](double t) { return std::llround((t - t0) * kRate); };
    EXPECT_DOUBLE_EQ(plan.start_seconds, t0);
    // This frame counts from the start of the music, not of the play, so it is negative when the
    // lead-in begins earlier: -96000 in the first case, where t0 is -2 s.
    EXPECT_EQ(plan.music_first_frame, std::llround(t0 * kRate));
    EXPECT_EQ(plan.measure_start, sample(c.seconds_at_beat(beat_of(measure, 1))));
    EXPECT_EQ(plan.length, sample(c.seconds_at_beat(beat_of(measure + 1, 1))));

    // The lead-in's arrows: its line if there is one (the test cases hold at most one).
    std::array<int, 16> lead_in{};
    for (const std::string& line : c.lines) {
      // The number is padded to three digits as in the lines, so measure 2 is sought as "#002:".
      // The padding only works for numbers of at most three digits.
      if (line.starts_with("#" + std::string(3 - std::to_string(measure - 1).size(), '0') +
                           std::to_string(measure - 1) + ":")) {
        lead_in = Rows(line.substr(line.find(':') + 1));
      }
    }
    const auto shown = Rows(c.in_progress.substr(c.in_progress.find(':') + 1));
    std::vector<Click> expected_clicks;
    std::vector<RowStart> expected_rows;
    // Lead-in first, then the measure: the expected lists must be in playing order because they
    // are compared index by index.
    for (std::int64_t m : {std::int64_t{measure - 1}, std::int64_t{measure}}) {
      const auto& rows = m == measure ? shown : lead_in;
      for (int row = 1; row <= 16; ++row) {
        const std::int64_t at = sample(c.seconds_at_beat(beat_of(m, row)));
        expected_rows.push_back({at, {static_cast<std::int32_t>(m), row}});
        const int mask = rows[static_cast<std::size_t>(row - 1)];
        const int arrows = std::popcount(static_cast<unsigned>(mask));
        if (arrows == 1) expected_clicks.push_back({at, ClickKind::kStep});
        if (arrows >= 2) expected_clicks.push_back({at, ClickKind::kJump});
        // The metronome sounds on rows 1, 5, 9 and 13, and only where no arrow does, so a row has
        // one click at most.
        if (arrows == 0 && c.metronome && row % 4 == 1) {
          expected_clicks.push_back({at, ClickKind::kBeat});
        }
      }
    }
    // An assertion that ends the test, since the loop below would index past the end of a shorter
    // list.
    ASSERT_EQ(plan.clicks.size(), expected_clicks.size());
    for (std::size_t i = 0; i < expected_clicks.size(); ++i) {
      EXPECT_EQ(plan.clicks[i].sample, expected_clicks[i].sample) << "click " << i;
      EXPECT_EQ(plan.clicks[i].kind, expected_clicks[i].kind) << "click " << i;
    }
    ASSERT_EQ(plan.rows.size(), expected_rows.size());
    for (std::size_t i = 0; i < expected_rows.size(); ++i) {
      EXPECT_EQ(plan.rows[i].sample, expected_rows[i].sample) << "row " << i;
      EXPECT_EQ(plan.rows[i].row, expected_rows[i].row) << "row " << i;
      // The row is heard from its first sample until the next row's.
      EXPECT_EQ(RowAt(plan, expected_rows[i].sample), expected_rows[i].row);
    }
  }
}

TEST(PlayPlanTest, ARangeOfMeasuresRunsOnFromOneLeadIn) {
  Chart chart;
  chart.chart_lines = {"#001:1000", "#002:2000", "#003:4000"};
  // Measure 4 is on screen, outside the range played, so measures 1 to 3 all come from their
  // lines.
  chart.measure.measure_no = 4;
  const PlayPlan plan = MakePlayPlan(chart, 2, 3, SongTiming{}, false);
  // Measure 1 is the lead-in; 2 and 3 follow, two seconds a measure at 120 BPM.
  EXPECT_EQ(plan.measure_start, 96000);
  EXPECT_EQ(plan.length, 3 * 96000);
  ASSERT_EQ(plan.clicks.size(), 3u);
  EXPECT_EQ(plan.clicks[2].sample, 2 * 96000);
  EXPECT_EQ(plan.rows.back().row, (HeardRow{3, 16}));
}

TEST(PlayPlanTest, TheMeasureOnScreenWinsOverItsLineAndTheLastLineOverEarlierOnes) {
  Chart chart;
  chart.chart_lines = {"#001:1000", "#001:0100", "#002:8000"};
  chart.measure.measure_no = 2;
  chart.measure.steps[2] = kUp;  // row 3
  const PlayPlan plan = MakePlayPlan(chart, 2, 2, SongTiming{}, false);
  ASSERT_EQ(plan.clicks.size(), 2u);
  EXPECT_EQ(plan.clicks[0].sample, 4 * 6000);       // lead-in row 5: "0100"
  EXPECT_EQ(plan.clicks[1].sample, 96000 + 12000);  // row 3 on screen, not the line's row 1
}

// The plan is a lead-in of samples 0 to 95999 and a measure of 96000 to 191999. Looping repeats
// the measure alone: 7 frames into its sixth repeat is 96000 + 7.
TEST(PlayPlanTest, PlayedFramesMapToTheLoopedMeasure) {
  Chart chart;
  chart.measure.measure_no = 3;
  const PlayPlan plan = MakePlayPlan(chart, 3, 3, SongTiming{}, true);
  const struct {
    std::int64_t played;
    bool loop;
    std::optional<std::int64_t> sample;
  } cases[] = {
      {0, false, 0},          {191999, false, 191999},     {192000, false, std::nullopt},
      {192000, true, 96000},  {192000 + 95999, true, 191999}, {192000 + 96000, true, 96000},
      {192000 + 5 * 96000 + 7, true, 96007},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PlannedSample(plan, c.played, c.loop), c.sample) << c.played << " " << c.loop;
  }
}

TEST(PlayPlanTest, RefusesWhatCannotBePlayed) {
  Chart chart;
  EXPECT_THROW(MakePlayPlan(chart, 3, 2, SongTiming{}, true), PlayPlanError);
  EXPECT_THROW(MakePlayPlan(chart, 1, 1 + kMostPlayedMeasures, SongTiming{}, true), PlayPlanError);
  // 1 BPM: the lead-in and the measure last 8 minutes; a tenth of that is too slow.
  EXPECT_NO_THROW(MakePlayPlan(chart, 1, 1, SongTiming{0, {{0, 1}}, {}}, true));
  // Eight beats at 0.1 BPM would last 80 minutes.
  EXPECT_THROW(MakePlayPlan(chart, 1, 1, SongTiming{0, {{0, 0.1}}, {}}, true), PlayPlanError);
  EXPECT_THROW(MakePlayPlan(chart, 1, 1, SongTiming{0, {{0, 120}}, {{1, 1e9}}}, true),
               PlayPlanError);
  // Times no sample index holds exactly (an offset of 1e17 s), and a play of no length at all (a
  // BPM of 1e300), are refused instead of played as nothing.
  EXPECT_THROW(MakePlayPlan(chart, 1, 1, SongTiming{-1e17, {{0, 120}}, {}}, true), PlayPlanError);
  // At 48000 samples a second, 1e17 s is 4.8e21 samples, beyond a 64-bit integer, whichever sign
  // the offset has.
  EXPECT_THROW(MakePlayPlan(chart, 1, 1, SongTiming{1e17, {{0, 120}}, {}}, true), PlayPlanError);
  EXPECT_THROW(MakePlayPlan(chart, 1, 1, SongTiming{0, {{0, 1e300}}, {}}, true), PlayPlanError);
  // Extreme but playable: the music position is near one hour, and the eight beats still round to
  // about 230 samples.
  EXPECT_NO_THROW(MakePlayPlan(chart, 1, 1, SongTiming{-3600, {{0, 99999}}, {}}, true));
}

TEST(SongTimingTest, WhatCannotBePlayedIsLeftOutAndSaidSo) {
  // The tempos are given out of order and must come back sorted by beat, without the negative one.
  // Of the stops, only the one with a positive length stays.
  const PlayableTiming playable =
      MakePlayable({0.1, {{8, 240}, {4, -60}, {0, 120}}, {{2, 0.5}, {1, -0.5}, {3, 0}}});
  EXPECT_TRUE(playable.dropped);
  ASSERT_EQ(playable.timing.bpms.size(), 2u);
  EXPECT_EQ(playable.timing.bpms[0].beat, 0);
  EXPECT_EQ(playable.timing.bpms[1].value, 240);
  ASSERT_EQ(playable.timing.stops.size(), 1u);
  EXPECT_FALSE(MakePlayable({0, {{0, 120}}, {{1, 0.5}}}).dropped);
  // Nothing usable: what the games play without a BPM.
  EXPECT_DOUBLE_EQ(SecondsAtBeat(MakePlayable({0, {{0, -1}}, {}}).timing, 4), 4 * 60 / kBpmWithoutTempo);
}

}  // namespace
}  // namespace quillforge
