// Key releases and mouse presses reaching the main window as Qt events, end to end.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "geometry/layout.h"
#include "tests/ui/interactive_window.h"

namespace quillforge {
namespace {

// Sends key, mouse and focus events straight to the window and checks what they did to the chart,
// the window and the screen. Three things are observed throughout: chart() for the model,
// paints.count for repaints, and modals for the dialogs. The paint count is set back to zero
// before the action being measured, while modals.opened() runs on through the test and is compared
// by difference inside loops. Answers have to be queued before the event that opens their dialog,
// since sending it returns only once the dialog is closed. Mouse positions are in window
// coordinates.
constexpr quint32 kKeypadPlusScanCode = 86;

// Adds nothing to its base; it only gives these tests a suite name of their own.
class InputTest : public testing::InteractiveWindowTest {};

using testing::Answer;
using testing::AnswerNew;
using testing::AnswerQuit;
using testing::Escape;
using testing::kNewQuestion;
using testing::kQuitQuestion;
using testing::Reject;

// --- Keys -----------------------------------------------------------------------------------

TEST_F(InputTest, KeyActsOnceAtItsReleaseWithOneRepaint) {
  SendKey(QEvent::KeyPress, Qt::Key_8, Qt::KeypadModifier);
  EXPECT_EQ(chart().measure.step(1), kNoArrow);
  EXPECT_EQ(paints.count, 0);
  SendKey(QEvent::KeyRelease, Qt::Key_8, Qt::KeypadModifier);
  EXPECT_EQ(chart().measure.step(1), kUp);
  // A step without Ctrl moves the cursor on by two rows, from 1 to 3.
  EXPECT_EQ(chart().measure.cursor_row, 3);
  EXPECT_EQ(paints.count, 1);
  // On the screen when the handler returned.
  EXPECT_EQ(Screen(), window->grab().toImage().convertToFormat(QImage::Format_RGB32));

  paints.count = 0;
  Tap(Qt::Key_Return);
  EXPECT_EQ(chart().measure.measure_no, 2);
  // In a chart line left is 1, down 2, up 4 and right 8, added up for a pair. Up on row 1
  // therefore gives 4000, one digit for each quarter of the measure.
  EXPECT_EQ(chart().chart_lines, ChartLines{"#001:4000"});
  Tap(Qt::Key_A);  // no operation, still repainted
  EXPECT_EQ(paints.count, 2);
}

// Each case steps from row 1 of a fresh measure. Ctrl at the release moves the cursor one row, to
// 2; otherwise it moves two, to 3. Ctrl at the press alone changes nothing, nor do Shift and Alt.
TEST_F(InputTest, CtrlCountsAsHeldAtTheRelease) {
  const struct {
    Qt::KeyboardModifiers at_press, at_release;
    int cursor_row;
  } cases[] = {
      {Qt::NoModifier, Qt::ControlModifier, 2},
      {Qt::ControlModifier, Qt::NoModifier, 3},
      {Qt::ShiftModifier | Qt::AltModifier, Qt::ShiftModifier | Qt::AltModifier, 3},
  };
  for (const auto& c : cases) {
    EditMeasure([&](MeasureBuffer& measure) { measure = MeasureBuffer{}; });
    SendKey(QEvent::KeyPress, Qt::Key_4, c.at_press | Qt::KeypadModifier);
    SendKey(QEvent::KeyRelease, Qt::Key_4, c.at_release | Qt::KeypadModifier);
    EXPECT_EQ(chart().measure.step(1), kLeft);
    EXPECT_EQ(chart().measure.cursor_row, c.cursor_row);
  }
}

// With NumLock off the keypad's 9, 3, 7 and 1 come as PageUp, PageDown, Home and End flagged
// keypad: still steps. The main keyboard's ones page; PageUp on measure 1 and PageDown on the
// measure in progress do nothing. Ctrl+Z undoes, Ctrl+Y and Ctrl+Shift+Z redo, Z alone nothing.
TEST_F(InputTest, MainPagingKeysPageTheKeypadsStillStepAndCtrlZUndoes) {
  const struct {
    int key;
    StepMask mask;
  } keypad[] = {{Qt::Key_PageUp, kUp | kRight},
                {Qt::Key_PageDown, kDown | kRight},
                {Qt::Key_Home, kLeft | kUp},
                {Qt::Key_End, kLeft | kDown}};
  for (const auto& c : keypad) {
    // The cursor moves with each step, so the measure is reset to have every key land on row 1.
    EditMeasure([&](MeasureBuffer& measure) { measure = MeasureBuffer{}; });
    Tap(c.key, Qt::KeypadModifier);
    EXPECT_EQ(chart().measure.step(1), c.mask);
    EXPECT_FALSE(window->document().ShowsCommittedMeasure());
  }
  // Builds two committed measures, #001:1000 with left and #002:8000 with right, and leaves empty
  // measure 3 in progress.
  EditMeasure([&](MeasureBuffer& measure) { measure = MeasureBuffer{}; });
  Tap(Qt::Key_4, Qt::KeypadModifier);
  Tap(Qt::Key_Return);
  Tap(Qt::Key_6, Qt::KeypadModifier);
  Tap(Qt::Key_Return);
  const auto shown = [this] { return window->document().shown_measure().measure_no; };
  // Already on the measure in progress, so there is nowhere further to go.
  Tap(Qt::Key_PageDown);
  EXPECT_EQ(shown(), 3);
  EXPECT_FALSE(window->document().ShowsCommittedMeasure());
  Tap(Qt::Key_PageUp);
  EXPECT_EQ(shown(), 2);
  EXPECT_EQ(window->document().shown_measure().step(1), kRight);
  Tap(Qt::Key_PageUp);
  // The second PageUp arrives on measure 1 and must stay there.
  Tap(Qt::Key_PageUp);
  EXPECT_EQ(shown(), 1);
  // A step on a committed measure edits its line in place: 1 for left plus 4 for up gives 5.
  Tap(Qt::Key_8, Qt::KeypadModifier);
  // Up joins the left already on row 1.
  EXPECT_EQ(chart().chart_lines, (ChartLines{"#001:5000", "#002:8000"}));
  // End leads from measure 1 straight to the measure in progress.
  Tap(Qt::Key_End);
  EXPECT_EQ(shown(), 3);
  Tap(Qt::Key_Z);
  EXPECT_EQ(chart().chart_lines[0], "#001:5000");
  Tap(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(chart().chart_lines[0], "#001:1000");
  // Undo also shows the measure it changed; before it, measure 3 was on show.
  EXPECT_EQ(shown(), 1);
  Tap(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(chart().chart_lines[0], "#001:5000");
  // Undone once more so that Ctrl+Y has something to redo. Without this step the last check would
  // pass even if Ctrl+Y did nothing.
  Tap(Qt::Key_Z, Qt::ControlModifier);
  Tap(Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(chart().chart_lines[0], "#001:5000");
}

TEST_F(InputTest, AutoRepeatAndReleasesWithoutTheirPressDoNothing) {
  // The window can receive a release whose press went elsewhere, for instance to a dialog that the
  // key closed.
  SendKey(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
  SendKey(QEvent::KeyRelease, Qt::Key_8, Qt::KeypadModifier);
  EXPECT_EQ(chart().measure.measure_no, 1);
  EXPECT_EQ(chart().measure.step(1), kNoArrow);
  EXPECT_EQ(paints.count, 0);

  SendKey(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier);
  // A held key arrives as pairs of release and press flagged as auto-repeat. Only the unflagged
  // release after the loop counts, so the cursor moves once, from 1 to 3.
  for (int i = 0; i < 3; ++i) {
    SendKey(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, 0, true);
    SendKey(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, 0, true);
  }
  SendKey(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier);
  EXPECT_EQ(chart().measure.cursor_row, 3);
  EXPECT_EQ(paints.count, 1);

  // Keys held when the window lost the focus are released elsewhere.
  SendKey(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier);
  // Losing the focus forgets the held keys. The release that follows therefore has no press, and
  // the cursor stays on row 3 instead of going to 5.
  QFocusEvent focus_out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
  QApplication::sendEvent(window.get(), &focus_out);
  SendKey(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier);
  EXPECT_EQ(chart().measure.cursor_row, 3);
}

TEST_F(InputTest, ReleaseActsAsTheKeyThatWasPressed) {
  // Shift released first: X11 reports the keypad "+" release as "=" off the keypad.
  SendKey(QEvent::KeyPress, Qt::Key_Plus, Qt::KeypadModifier | Qt::ShiftModifier,
          kKeypadPlusScanCode);
  // Key and modifiers both differ from the press, and only the scan code is the same. It links the
  // two events, so the release acts as the keypad plus: left and right together.
  SendKey(QEvent::KeyRelease, Qt::Key_Equal, Qt::NoModifier, kKeypadPlusScanCode);
  EXPECT_EQ(chart().measure.step(1), kLeft | kRight);
}

// --- Mouse ----------------------------------------------------------------------------------

TEST_F(InputTest, RightPressTogglesOnTheGridAndAsksToQuitElsewhere) {
  // The grid takes x from 14 to 152 and y from 37 to 229, both ends included. The first two points
  // are its opposite corners, and the next four lie one pixel outside each side.
  const struct {
    QPoint at;
    bool toggles;
  } cases[] = {
      {{14, 37}, true},   {{152, 229}, true},  {{13, 100}, false}, {{153, 100}, false},
      {{100, 36}, false}, {{100, 230}, false}, {{160, 41}, false}, {{5, 5}, false},
  };
  for (bool about_mode : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::to_string(c.at.x()) + "," + std::to_string(c.at.y()));
      window->ShowCredits(about_mode);
      paints.count = 0;
      // Taken anew for each case, as the counter keeps running through both loops.
      const int opened = modals.opened();
      // Queued only when the question is expected. An answer left over would go to a dialog of a
      // later case.
      if (!c.toggles) modals.Then(AnswerQuit("ｷｬﾝｾﾙ"));
      Click(Qt::RightButton, c.at);
      EXPECT_EQ(window->credits_shown(), c.toggles ? !about_mode : about_mode);
      EXPECT_EQ(modals.opened() - opened, c.toggles ? 0 : 1);
      // Switching the credits repaints the window, while a cancelled question to quit does not.
      EXPECT_EQ(paints.count, c.toggles ? 1 : 0);
    }
  }
}

TEST_F(InputTest, LeftPressRunsTheButtonUnderIt) {
  enum Command { kNothing, kNew, kSave };
  // Both buttons take x from 159 to 232. New covers y from 40 to 58 and Save from 72 to 90, and
  // the points one pixel beyond these edges must do nothing.
  const struct {
    QPoint at;
    Command command;
  } cases[] = {
      {{159, 40}, kNew},     {{232, 58}, kNew},      {{158, 40}, kNothing}, {{233, 40}, kNothing},
      {{159, 39}, kNothing}, {{159, 59}, kNothing},  {{159, 72}, kSave},    {{232, 90}, kSave},
      {{159, 71}, kNothing}, {{159, 91}, kNothing},  {{100, 35}, kNothing}, {{1, 10}, kNothing},
      {{237, 10}, kNothing}, {{100, 100}, kNothing},
  };
  for (bool about_mode : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::to_string(c.at.x()) + "," + std::to_string(c.at.y()));
      // Saving appends a line, so without a fresh chart the size checked below would depend on
      // earlier cases.
      SetChart(Chart{});
      window->ShowCredits(about_mode);
      paints.count = 0;
      const int opened = modals.opened();
      // While the credits are shown the buttons are dead, so every point counts as nothing.
      const Command command = about_mode ? kNothing : c.command;
      if (command == kNew) modals.Then(AnswerNew("ｷｬﾝｾﾙ"));
      if (command == kSave) modals.Then(Reject);
      Click(Qt::LeftButton, c.at);
      EXPECT_EQ(modals.opened() - opened, command == kNothing ? 0 : 1);
      // A save appends the measure in progress even when the dialog is cancelled.
      EXPECT_EQ(chart().chart_lines.size(), command == kSave ? 1u : 0u);
      // New repaints even when it is cancelled; Save does not repaint.
      EXPECT_EQ(paints.count, command == kNew ? 1 : 0);
    }
  }
}

TEST_F(InputTest, NewChartResetsOnlyOnOkAndRepaintsAnyway) {
  const struct {
    std::function<void(QWidget*)> answer;
    bool resets;
  } cases[] = {
      {AnswerNew("OK"), true},
      {AnswerNew("ｷｬﾝｾﾙ"), false},
      {Escape, false},
  };
  for (const auto& c : cases) {
    SetChart(Chart{});
    // Leaves one committed line and a right arrow on row 1 of measure 2, so that a reset shows in
    // the number, the lines and the steps alike.
    Tap(Qt::Key_Return);
    Tap(Qt::Key_6, Qt::KeypadModifier);
    paints.count = 0;
    modals.Then(c.answer);
    Click(Qt::LeftButton, {180, 50});
    EXPECT_EQ(chart().measure.measure_no, c.resets ? 1 : 2);
    EXPECT_EQ(chart().chart_lines.size(), c.resets ? 0u : 1u);
    EXPECT_EQ(chart().measure.step(1), c.resets ? kNoArrow : kRight);
    EXPECT_EQ(paints.count, 1);
  }
}

TEST_F(InputTest, NewBoxOffersOkThenCancelWithOkAsDefault) {
  modals.Then([](QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->buttons().size(), 2);
    QAbstractButton* ok = box->defaultButton();
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->text(), "OK");
    EXPECT_EQ(box->escapeButton()->text(), "ｷｬﾝｾﾙ");
    // Compared in global coordinates, which hold whatever widgets the two buttons are placed in:
    // OK stands to the left.
    EXPECT_LT(ok->mapToGlobal(QPoint()).x(), box->escapeButton()->mapToGlobal(QPoint()).x());
    QTest::keyClick(box, Qt::Key_Return);
  });
  // A number other than 1 makes the reset visible, and with it that Return pressed OK.
  EditMeasure([&](MeasureBuffer& measure) { measure.measure_no = 5; });
  Click(Qt::LeftButton, {180, 50});
  EXPECT_EQ(chart().measure.measure_no, 1);
}

TEST_F(InputTest, SaveWritesTheTypedNameAndRemembersItAndTheFilter) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  // A name the first filter lists, typed with the second filter chosen: the choice stays.
  const QString path = folder.filePath("chart.txt");
  Tap(Qt::Key_8, Qt::KeypadModifier);
  // The keypad's Enter commits the measure just as Return does.
  Tap(Qt::Key_Enter, Qt::KeypadModifier);
  paints.count = 0;

  modals.Then([&](QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "脚譜ファイルの保存");
    EXPECT_EQ(dialog->selectedNameFilter(), "ﾃｷｽﾄﾌｧｲﾙ (*.TXT)");
    auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), "newfile.txt");
    auto* filters = dialog->findChild<QComboBox*>("fileTypeCombo");
    ASSERT_NE(filters, nullptr);
    QTest::keyClick(filters, Qt::Key_Down);  // the second filter, as the user picks it
    // A full path, so the file lands in the temporary folder whatever folder the dialog starts in.
    name->setText(path);
    QTest::keyClick(name, Qt::Key_Return);
  });
  Click(Qt::LeftButton, {180, 80});
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // #002:0000 is the empty measure in progress, which the save appended to the chart before
  // writing.
  EXPECT_EQ(file.readAll(), "#001:4000\r\n#002:0000\r\n");
  // The name keeps its .txt although the second filter was chosen, and no other file appears
  // beside it.
  EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"chart.txt"});
  EXPECT_EQ(paints.count, 0);

  // The Enter that closed the dialog was pressed there; its release commits nothing here.
  SendKey(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
  // The save appended #002 but did not move on to measure 3. A commit by the stray release would
  // have changed this number.
  EXPECT_EQ(chart().measure.measure_no, 2);
  EXPECT_EQ(chart().chart_lines.size(), 2u);

  modals.Then([&](QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->directory().absolutePath(), QDir(folder.path()).absolutePath());
    EXPECT_EQ(dialog->findChild<QLineEdit*>("fileNameEdit")->text(), "chart.txt");
    // Qt reports the chosen filter shortened; the dialog still finds it among its filters.
    EXPECT_EQ(dialog->selectedNameFilter(), "VELK脚譜 (*.VLK)");
    dialog->reject();
  });
  Click(Qt::LeftButton, {180, 80});
  // Rejecting the dialog does not take back the appended line, so the count grows from 2 to 3.
  EXPECT_EQ(chart().chart_lines.size(), 3u);
}

TEST_F(InputTest, FailedSaveShowsTheErrorBoxAndGoesOn) {
  QTemporaryDir folder;
  // The folder named missing does not exist, so the file cannot be created.
  const QString path = folder.filePath("missing/chart.txt");
  modals.Then([&](QWidget* modal) {
    auto* name = modal->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(name, nullptr);
    name->setText(path);
    QTest::keyClick(name, Qt::Key_Return);
  });
  modals.Then([&](QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), "ﾌｧｲﾙ " + path + " を作成できません.");
    EXPECT_EQ(box->windowTitle(), "VELK-Quillforge");
    EXPECT_EQ(box->icon(), QMessageBox::Critical);
    EXPECT_EQ(box->buttons().size(), 1);
    QTest::keyClick(box, Qt::Key_Return);
  });
  Click(Qt::LeftButton, {180, 80});
  EXPECT_EQ(modals.opened(), 2);
  // The measure was appended although nothing could be written.
  EXPECT_EQ(chart().chart_lines, ChartLines{"#001:0000"});
  // The window still takes keys after the error: Return commits measure 1 and goes on to 2.
  Tap(Qt::Key_Return);
  EXPECT_EQ(chart().measure.measure_no, 2);
}

TEST_F(InputTest, QuitBoxEndsTheProgramWithCodeZeroOnOk) {
  modals.Then(AnswerQuit("ｷｬﾝｾﾙ"));
  Click(Qt::RightButton, {5, 5});
  EXPECT_EQ(paints.count, 0);

  modals.Then(AnswerQuit("OK"));
  // Keeps the test from hanging: if OK does not end the event loop within five seconds, the loop
  // ends with 99 and the check for 0 fails.
  QTimer give_up;
  give_up.setSingleShot(true);
  QObject::connect(&give_up, &QTimer::timeout, [] { QCoreApplication::exit(99); });
  give_up.start(5000);
  // Quitting works only on a running event loop, so the click is posted to happen inside exec()
  // rather than before it.
  QTimer::singleShot(0, window.get(), [this] { Click(Qt::RightButton, {5, 5}); });
  EXPECT_EQ(QApplication::exec(), 0);
  EXPECT_EQ(paints.count, 0);
}

TEST_F(InputTest, SecondPressOfADoubleClickDoesNothing) {
  const auto double_click = [this](Qt::MouseButton button, QPoint at) {
    Click(button, at);
    // Qt delivers the second press of a double click as its own event type, not as another
    // MouseButtonPress.
    SendMouse(QEvent::MouseButtonDblClick, button, at, button);
    SendMouse(QEvent::MouseButtonRelease, button, at, Qt::NoButton);
  };
  double_click(Qt::RightButton, {50, 150});
  // Had the second press counted, it would have switched the credits off again.
  EXPECT_TRUE(window->credits_shown());
  // The buttons do not react under the credits, so these have to go before New is tried.
  window->ShowCredits(false);
  modals.Then(AnswerNew("ｷｬﾝｾﾙ"));
  double_click(Qt::LeftButton, {180, 50});
  // One box only: a second press that counted would have opened another.
  EXPECT_EQ(modals.opened(), 1);
}

TEST_F(InputTest, DragStripMovesTheWindowInBothModes) {
  for (bool about_mode : {false, true}) {
    window->ShowCredits(about_mode);
    const QPoint start = window->pos();
    SendMouse(QEvent::MouseButtonPress, Qt::LeftButton, {2, 2}, Qt::LeftButton);
    // The pointer moves from (2, 2) to (32, 22), and the window follows by the difference of (30,
    // 20). A move has no button of its own; the last argument says that the left one is held.
    SendMouse(QEvent::MouseMove, Qt::NoButton, {32, 22}, Qt::LeftButton);
    EXPECT_EQ(window->pos(), start + QPoint(30, 20));
    // The window has moved along under the pointer, so in its coordinates the pointer is at (2, 2)
    // again.
    SendMouse(QEvent::MouseButtonRelease, Qt::LeftButton, {2, 2}, Qt::NoButton);
    const QPoint dropped = window->pos();
    // With no button held the drag is over, and the pointer moves without the window.
    SendMouse(QEvent::MouseMove, Qt::NoButton, {50, 50}, Qt::NoButton);
    EXPECT_EQ(window->pos(), dropped);
  }
}

}  // namespace
}  // namespace quillforge
