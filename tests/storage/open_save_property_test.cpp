// Opening a saved chart restores the state just before that save: checked over random editing
// sessions rather than a handful of examples.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "model/chart.h"
#include "storage/chart_file_reader.h"
#include "tests/support/scripted_save_dialog.h"

namespace quillforge {
namespace {

// Keeps the text of every save instead of writing it.
class KeepingWriter : public TextFileWriter {
 public:
  void WriteText(const std::string&, std::string_view text) override { last = text; }
  std::string last;
};

std::string Save(Chart& chart) {
  testing::ScriptedSaveDialog dialog("chart.vlk");
  KeepingWriter writer;
  chart.SaveChart(dialog, writer);
  return writer.last;
}

Chart Open(const std::string& text) {
  Chart chart;
  chart.LoadChart(ParseChartFileText(text, "chart.vlk"));
  return chart;
}

// One random editing step of the kinds the keys and the buttons make, saves included.
void RandomStep(Chart& chart, std::mt19937& random) {
  constexpr StepMask kPlaced[] = {kLeft,          kDown,        kUp,           kRight,
                                  kLeft | kUp,    kUp | kRight, kLeft | kDown, kDown | kRight,
                                  kLeft | kRight, kDown | kUp,  kNoArrow};
  MeasureBuffer& measure = chart.measure;
  switch (random() % 12) {
    case 0:
    case 1:
    case 2:
    case 3:
      measure.PutStep(kPlaced[random() % std::size(kPlaced)], random() % 2 == 0);
      break;
    case 4:
      measure.CursorNext8th();
      break;
    case 5:
      measure.CursorNext16th();
      break;
    case 6:
      random() % 2 ? measure.CursorPrev8th() : measure.CursorPrev16th();
      break;
    case 7:
      measure.ClearMeasure();
      break;
    case 8:
    case 9:
      chart.CommitMeasure();
      break;
    case 10:
      chart.UndoMeasure();
      break;
    case 11:
      Save(chart);
      break;
  }
}

Chart RandomSession(std::mt19937& random) {
  Chart chart;
  // Now and then far along, where the numbers grow wider.
  const std::int32_t starts[] = {1, 1, 1, 995, 2147483640};
  chart.measure.measure_no = starts[random() % std::size(starts)];
  const int steps = static_cast<int>(random() % 80);
  for (int i = 0; i < steps; ++i) RandomStep(chart, random);
  return chart;
}

TEST(OpenSave, OpeningAFileAndSavingItAgainWritesTheSameBytes) {
  std::mt19937 random(2024);
  for (int session = 0; session < 3000; ++session) {
    Chart chart = RandomSession(random);
    const std::string saved = Save(chart);
    Chart opened = Open(saved);
    ASSERT_EQ(Save(opened), saved) << "session " << session;
  }
}

TEST(OpenSave, GoingOnAfterOpeningGivesTheFileThatGoingOnWithoutClosingGives) {
  std::mt19937 random(99);
  for (int session = 0; session < 3000; ++session) {
    Chart kept = RandomSession(random);
    Chart before_save = kept;
    Chart opened = Open(Save(kept));
    // The file restores the chart as it was before its save, the cursor on row 1.
    before_save.measure.cursor_row = 1;
    ASSERT_EQ(opened.chart_lines, before_save.chart_lines) << "session " << session;
    ASSERT_EQ(opened.measure.steps, before_save.measure.steps) << "session " << session;
    ASSERT_EQ(opened.measure.measure_no, before_save.measure.measure_no) << "session " << session;

    // The same keys, Enters, Backspaces and saves on both.
    const unsigned seed = random();
    std::mt19937 going_on(seed);
    std::mt19937 going_on_again(seed);
    for (int i = 0; i < 60; ++i) {
      RandomStep(before_save, going_on);
      RandomStep(opened, going_on_again);
    }
    ASSERT_EQ(Save(opened), Save(before_save)) << "session " << session;
  }
}

}  // namespace
}  // namespace quillforge
