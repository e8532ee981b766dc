// The play's speed in the window, offscreen and without a sound server: [ and ] step it between
// 50 and 100 %, the label says it while it is not 100 %, and nothing of the chart, the song or
// the history changes, with nothing playing and while a loop plays on.
#include <gtest/gtest.h>

#include <QTest>

#include "tests/ui/interactive_window.h"

namespace quillforge {
namespace {

class SpeedTest : public testing::InteractiveWindowTest {};

TEST_F(SpeedTest, BracketsStepTheSpeedAndTheLabelSaysIt) {
  EditMeasure([](MeasureBuffer& measure) { measure.steps[0] = 0b0001; });
  const Chart before = chart();
  const ChartSong song = window->document().song();
  const bool unsaved = window->document().unsaved();
  const struct {
    const char* what;
    int key;
    Qt::KeyboardModifiers modifiers;
    bool loop_first;
    int speed;
    const char* label;
  } steps[] = {
      {"] at 100 stays", Qt::Key_BracketRight, Qt::NoModifier, false, 100, "mes.1"},
      {"[ a step slower", Qt::Key_BracketLeft, Qt::NoModifier, false, 90, "1 90%"},
      {"[ with Ctrl all the same", Qt::Key_BracketLeft, Qt::ControlModifier, false, 80,
       "1 80%"},
      {"[ while a loop plays", Qt::Key_BracketLeft, Qt::NoModifier, true, 70, "1 70%"},
      {"[ on", Qt::Key_BracketLeft, Qt::NoModifier, false, 60, "1 60%"},
      {"[ to the slowest", Qt::Key_BracketLeft, Qt::NoModifier, false, 50, "1 50%"},
      {"[ at 50 stays", Qt::Key_BracketLeft, Qt::NoModifier, false, 50, "1 50%"},
      {"] a step faster", Qt::Key_BracketRight, Qt::NoModifier, false, 60, "1 60%"},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    if (step.loop_first) Tap(Qt::Key_Asterisk, Qt::ControlModifier | Qt::KeypadModifier);
    const bool playing = window->player().playing();
    Tap(step.key, step.modifiers);
    EXPECT_EQ(window->player().speed(), step.speed);
    EXPECT_EQ(window->LabelText(), QString::fromUtf8(step.label));
    EXPECT_EQ(window->player().playing(), playing);
    EXPECT_EQ(chart().chart_lines, before.chart_lines);
    EXPECT_EQ(chart().measure.steps, before.measure.steps);
    EXPECT_EQ(chart().measure.cursor_row, before.measure.cursor_row);
    EXPECT_EQ(window->document().song(), song);
    EXPECT_EQ(window->document().unsaved(), unsaved);
  }

  // Not a change of the chart: undo has nothing of it to take back, and the speed stays.
  Tap(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(window->player().speed(), 60);
  EXPECT_EQ(chart().measure.steps, before.measure.steps);

  // The label goes on saying it on another measure, and no longer once back at 100 %.
  Tap(Qt::Key_Return);
  EXPECT_EQ(window->LabelText(), QStringLiteral("2 60%"));
  // The number stays whole on a far measure: the speed takes the room of "mes.".
  Chart far = chart();
  far.measure.measure_no = 99999;
  SetChart(far);
  EXPECT_EQ(window->LabelText(), QStringLiteral("99999 60%"));
  SetChart(before);
  Tap(Qt::Key_Return);
  for (int i = 0; i < 4; ++i) Tap(Qt::Key_BracketRight);
  EXPECT_EQ(window->player().speed(), 100);
  EXPECT_EQ(window->LabelText(), QStringLiteral("mes.2"));
}

}  // namespace
}  // namespace quillforge
