// The overview beside the main window, offscreen: Ctrl+G, what it shows as the chart changes,
// a click on a measure, the wheel, the keyboard it never takes, and its remembered place.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSettings>
#include <QWheelEvent>

#include "tests/ui/interactive_window.h"

namespace quillforge {
namespace {

class OverviewTest : public testing::InteractiveWindowTest {
 protected:
  // Each test starts without a kept place: the first one is beside the editor.
  void SetUp() override {
    QSettings(QSettings::IniFormat, QSettings::UserScope, "quillforge", "windows").clear();
    InteractiveWindowTest::SetUp();
  }
  // A chart of `measures` committed measures, one arrow on row 1 of each, the next in progress.
  void SetMeasures(int measures) {
    Chart chart;
    MeasureBuffer measure;
    measure.steps[0] = kLeft;
    for (measure.measure_no = 1; measure.measure_no <= measures; ++measure.measure_no) {
      AddMeasureLine(measure, chart.chart_lines);
    }
    chart.measure.measure_no = measures + 1;
    SetChart(chart);
  }
  void Key(int key) {
    SendKey(QEvent::KeyPress, key, Qt::NoModifier);
    SendKey(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::processEvents();
  }
  void ToggleOverview() {
    SendKey(QEvent::KeyPress, Qt::Key_G, Qt::ControlModifier);
    SendKey(QEvent::KeyRelease, Qt::Key_G, Qt::ControlModifier);
    QApplication::processEvents();
  }
  OverviewWindow& overview() { return *window->overview(); }
  QImage Picture() { return overview().grab().toImage().convertToFormat(QImage::Format_RGB32); }
  QImage MeasurePicture(std::int32_t measure_no) {
    return Picture().copy(overview().MeasureRect(measure_no));
  }
  void Click(QPoint at) {
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), QPointF(overview().mapToGlobal(at)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&overview(), &press);
    QApplication::processEvents();
  }
};

TEST_F(OverviewTest, CtrlGOpensAndClosesAWindowThatTakesNoFocus) {
  Show();
  EXPECT_EQ(window->overview(), nullptr);
  ToggleOverview();
  ASSERT_NE(window->overview(), nullptr);
  EXPECT_TRUE(overview().isVisible());
  EXPECT_EQ(overview().windowTitle(), QStringLiteral("譜面の全体"));
  EXPECT_TRUE(overview().windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
  EXPECT_TRUE(overview().testAttribute(Qt::WA_ShowWithoutActivating));
  EXPECT_EQ(overview().focusPolicy(), Qt::NoFocus);
  EXPECT_TRUE(overview().isWindow());
  // Beside the editor, on its right.
  EXPECT_GT(overview().x(), window->x() + window->width() - 1);
  ToggleOverview();
  EXPECT_FALSE(overview().isVisible());
}

TEST_F(OverviewTest, AKeyInTheEditorRedrawsThatMeasureOnly) {
  SetMeasures(6);
  Show();
  ToggleOverview();
  Key(Qt::Key_PageUp);  // measure 6
  QApplication::processEvents();
  const QImage six = MeasurePicture(6);
  const QImage two = MeasurePicture(2);
  SendKey(QEvent::KeyPress, Qt::Key_6, Qt::KeypadModifier);
  SendKey(QEvent::KeyRelease, Qt::Key_6, Qt::KeypadModifier);
  QApplication::processEvents();
  EXPECT_EQ(chart().chart_lines[5], "#006:9000");
  EXPECT_NE(MeasurePicture(6), six);
  EXPECT_EQ(MeasurePicture(2), two);
  EXPECT_EQ(overview().chart().rows(6), PackedSteps{kLeft | kRight});
}

TEST_F(OverviewTest, TheFrameFollowsTheMeasureOnShowAndAClickShowsAMeasure) {
  SetMeasures(8);
  Show();
  ToggleOverview();
  EXPECT_EQ(overview().chart().framed, 9);
  const QRect three = overview().MeasureRect(3);
  Click(three.center());
  EXPECT_EQ(window->document().shown_measure().measure_no, 3);
  EXPECT_EQ(overview().chart().framed, 3);
  // Showing is not a change: nothing to undo, the chart as it was.
  EXPECT_FALSE(window->document().history().CanUndo());
  Key(Qt::Key_PageDown);
  EXPECT_EQ(overview().chart().framed, 4);
  // Above the measures, on the strip, a click shows nothing.
  Click(QPoint(5, 5));
  EXPECT_EQ(window->document().shown_measure().measure_no, 4);
}

TEST_F(OverviewTest, TheViewFollowsTheMeasureOnShowAndTheWheelScrolls) {
  SetMeasures(400);
  Show();
  ToggleOverview();
  overview().resize(200, 400);
  QApplication::processEvents();
  // The measure in progress, 401, is on show: its column is in sight.
  EXPECT_FALSE(overview().MeasureRect(401).isEmpty());
  EXPECT_TRUE(overview().MeasureRect(1).isEmpty());
  Key(Qt::Key_Home);
  EXPECT_EQ(overview().first_column(), 0);
  EXPECT_FALSE(overview().MeasureRect(1).isEmpty());
  QWheelEvent wheel(QPointF(50, 100), overview().mapToGlobal(QPointF(50, 100)), QPoint(),
                    QPoint(0, -240), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(&overview(), &wheel);
  EXPECT_EQ(overview().first_column(), 2);
}

TEST_F(OverviewTest, KeysThatReachTheOverviewGoToTheEditor) {
  Show();
  ToggleOverview();
  QKeyEvent press(QEvent::KeyPress, Qt::Key_8, Qt::KeypadModifier, 80, 0, 0, "8");
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_8, Qt::KeypadModifier, 80, 0, 0, "8");
  QApplication::sendEvent(&overview(), &press);
  QApplication::sendEvent(&overview(), &release);
  EXPECT_EQ(chart().measure.step(1), kUp);
  EXPECT_EQ(overview().chart().rows(1), PackedSteps{kUp});
}

TEST_F(OverviewTest, ItsPlaceAndSizeAreRemembered) {
  Show();
  ToggleOverview();
  overview().setGeometry(300, 200, 420, 500);
  QApplication::processEvents();
  ToggleOverview();  // hidden: kept
  const QRect kept = overview().geometry();
  // The next run's window.
  window = std::make_unique<Tfrm_main>();
  Show();
  ToggleOverview();
  EXPECT_EQ(overview().geometry(), kept);
}

TEST_F(OverviewTest, OpeningAnotherChartAndUndoingItRedrawEverything) {
  SetMeasures(3);
  Show();
  ToggleOverview();
  window->document().New();
  Key(Qt::Key_Home);
  EXPECT_EQ(overview().chart().count(), 1);
  EXPECT_EQ(overview().chart().rows(1), PackedSteps{0});
  SendKey(QEvent::KeyPress, Qt::Key_Z, Qt::ControlModifier);
  SendKey(QEvent::KeyRelease, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(overview().chart().count(), 4);
  EXPECT_EQ(overview().chart().rows(2), PackedSteps{kLeft});
}

TEST_F(OverviewTest, AnotherSongPlacesTheMeasuresAgain) {
  SetMeasures(3);
  Show();
  ToggleOverview();
  ASSERT_EQ(overview().chart().marks().size(), 1u);
  EXPECT_EQ(overview().chart().marks()[0].value, 120);
  SongValues values = window->document().song().values;
  values.bpm = 90;
  window->document().SetSongValues(values);
  Key(Qt::Key_Home);  // the window asks the document what changed
  ASSERT_EQ(overview().chart().marks().size(), 1u);
  EXPECT_EQ(overview().chart().marks()[0].value, 90);
  // A measure of four beats at 90 BPM lasts 8/3 s: one arrow is 3/8 of a step a second.
  EXPECT_DOUBLE_EQ(overview().chart().Rate(1), 3.0 / 8);
}

TEST_F(OverviewTest, TheRowHeardIsMarkedInItsMeasure) {
  SetMeasures(4);
  Show();
  ToggleOverview();
  const QImage silent = MeasurePicture(3);
  overview().SetHeard(3, 5);
  EXPECT_NE(MeasurePicture(3), silent);
  overview().SetHeard(std::nullopt, 1);
  EXPECT_EQ(MeasurePicture(3), silent);
}

}  // namespace
}  // namespace quillforge
