// Committing, taking back, resetting and saving the chart, with a scripted dialog and writer.
#include "model/chart.h"
#include "tests/support/scripted_save_dialog.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <stdexcept>
#include <vector>

namespace quillforge {
namespace {

using ScriptedDialog = testing::ScriptedSaveDialog;

class RecordingWriter : public TextFileWriter {
 public:
  void WriteText(const std::string& path, std::string_view text) override {
    writes.push_back({path, std::string(text)});
  }
  std::vector<std::pair<std::string, std::string>> writes;
};

class FailingWriter : public TextFileWriter {
 public:
  void WriteText(const std::string& path, std::string_view) override {
    throw FileCreateError(path);
  }
};

TEST(Chart, CommitAppendsTheLineAndStartsTheNextEmptyMeasure) {
  Chart chart;
  chart.measure.PutStep(kUp, false);
  chart.CommitMeasure();
  EXPECT_EQ(chart.chart_lines, ChartLines{"#001:4000"});
  EXPECT_EQ(chart.measure.measure_no, 2);
  EXPECT_EQ(chart.measure.cursor_row, 1);
  EXPECT_EQ(chart.measure.step(1), 0);
}

TEST(Chart, CommitAtTheLargestMeasureNumberKeepsIt) {
  Chart chart;
  chart.measure.measure_no = std::numeric_limits<std::int32_t>::max();
  chart.CommitMeasure();
  chart.CommitMeasure();
  EXPECT_EQ(chart.measure.measure_no, std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(chart.chart_lines, (ChartLines{"#2147483647:0000", "#2147483647:0000"}));
}

TEST(Chart, UndoTakesBackTheLastLine) {
  Chart chart;
  chart.CommitMeasure();
  chart.CommitMeasure();
  chart.measure.PutStep(kLeft, true);
  chart.UndoMeasure();
  EXPECT_EQ(chart.chart_lines, ChartLines{"#001:0000"});
  EXPECT_EQ(chart.measure.measure_no, 2);
  EXPECT_EQ(chart.measure.step(1), 0);
  EXPECT_EQ(chart.measure.cursor_row, 1);
}

TEST(Chart, UndoOnMeasureOneEmptiesTheWholeList) {
  Chart chart;
  ScriptedDialog cancel(std::nullopt);
  RecordingWriter writer;
  chart.SaveChart(cancel, writer);
  chart.SaveChart(cancel, writer);
  chart.measure.PutStep(kDown, false);
  chart.UndoMeasure();
  EXPECT_TRUE(chart.chart_lines.empty());
  EXPECT_EQ(chart.measure.measure_no, 1);
  EXPECT_EQ(chart.measure.step(1), 0);
  chart.UndoMeasure();
  EXPECT_TRUE(chart.chart_lines.empty());
}

TEST(Chart, UndoAfterASaveTakesBackTheSavedLineNotTheCommittedOne) {
  Chart chart;
  ScriptedDialog cancel(std::nullopt);
  RecordingWriter writer;
  chart.measure.PutStep(kUp, false);
  chart.CommitMeasure();
  chart.SaveChart(cancel, writer);
  EXPECT_EQ(chart.chart_lines, (ChartLines{"#001:4000", "#002:0000"}));
  chart.UndoMeasure();
  EXPECT_EQ(chart.chart_lines, ChartLines{"#001:4000"});
  EXPECT_EQ(chart.measure.measure_no, 1);
  chart.CommitMeasure();
  EXPECT_EQ(chart.chart_lines, (ChartLines{"#001:4000", "#001:0000"}));
}

TEST(Chart, ResetEmptiesEverythingButTheCreditsMode) {
  Chart chart;
  chart.CommitMeasure();
  chart.CommitMeasure();
  chart.measure.PutStep(kRight, false);
  chart.measure.about_mode = true;
  chart.ResetChart();
  EXPECT_TRUE(chart.chart_lines.empty());
  EXPECT_EQ(chart.measure.measure_no, 1);
  EXPECT_EQ(chart.measure.cursor_row, 1);
  EXPECT_EQ(chart.measure.step(1), 0);
  EXPECT_TRUE(chart.measure.about_mode);
}

TEST(Chart, SaveAppendsTheMeasureInProgressAndWritesEveryLineWithCrLf) {
  Chart chart;
  chart.CommitMeasure();
  chart.CommitMeasure();
  chart.CommitMeasure();
  ScriptedDialog dialog("/tmp/chart.txt");
  RecordingWriter writer;
  chart.SaveChart(dialog, writer);
  ASSERT_EQ(writer.writes.size(), 1u);
  EXPECT_EQ(writer.writes[0].first, "/tmp/chart.txt");
  EXPECT_EQ(writer.writes[0].second, "#001:0000\r\n#002:0000\r\n#003:0000\r\n#004:0000\r\n");
  EXPECT_EQ(chart.measure.measure_no, 4);

  // A second save without an edit writes the same line twice.
  chart.SaveChart(dialog, writer);
  EXPECT_EQ(chart.chart_lines.back(), chart.chart_lines[chart.chart_lines.size() - 2]);
  EXPECT_EQ(writer.writes[1].second.size(), 5 * 11u);
}

TEST(Chart, SaveKeepsTheAppendedLineWhenCancelledOrFailing) {
  Chart chart;
  chart.measure.PutStep(kLeft, true);
  ScriptedDialog cancel(std::nullopt);
  RecordingWriter writer;
  chart.SaveChart(cancel, writer);
  EXPECT_EQ(cancel.runs, 1);
  EXPECT_TRUE(writer.writes.empty());
  EXPECT_EQ(chart.chart_lines, ChartLines{"#001:1000"});

  ScriptedDialog dialog("/nowhere/chart.txt");
  FailingWriter failing;
  EXPECT_THROW(chart.SaveChart(dialog, failing), FileCreateError);
  EXPECT_EQ(chart.chart_lines.size(), 2u);
  EXPECT_EQ(chart.measure.step(1), kLeft);
  EXPECT_EQ(chart.measure.cursor_row, 2);
  EXPECT_EQ(chart.measure.measure_no, 1);
}

TEST(Chart, LoadTakesTheLastLineAsTheMeasureInProgress) {
  Chart chart;
  chart.measure.about_mode = true;
  chart.measure.cursor_row = 7;
  chart.LoadChart({"#003:1000", "#001:2000", "#001:4000", "#0012:0900000000000000"});
  EXPECT_EQ(chart.chart_lines, (ChartLines{"#003:1000", "#001:2000", "#001:4000"}));
  EXPECT_EQ(chart.measure.measure_no, 12);
  EXPECT_EQ(chart.measure.step(2), kLeft | kRight);
  EXPECT_EQ(chart.measure.cursor_row, 1);
  EXPECT_TRUE(chart.measure.about_mode);

  chart.LoadChart({});
  EXPECT_TRUE(chart.chart_lines.empty());
  EXPECT_EQ(chart.measure.measure_no, 1);
  EXPECT_EQ(chart.measure.steps, MeasureBuffer{}.steps);
  EXPECT_TRUE(chart.measure.about_mode);
}

TEST(Chart, LoadRefusesALastLineThatIsNotAChartLineAndKeepsTheChart) {
  Chart chart;
  chart.measure.PutStep(kUp, false);
  chart.CommitMeasure();
  EXPECT_THROW(chart.LoadChart({"#001:1000", "#002:"}), std::invalid_argument);
  EXPECT_EQ(chart.chart_lines, ChartLines{"#001:4000"});
  EXPECT_EQ(chart.measure.measure_no, 2);
}

}  // namespace
}  // namespace quillforge
