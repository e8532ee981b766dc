// The window and its journal: the question at start before the window shows, each key release
// recorded at once, and a journal that stops working reported once while editing goes on.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <filesystem>

#include "document/chart_document.h"
#include "platform/notice.h"
#include "tests/support/journal_state_text.h"
#include "tests/support/press_key.h"
#include "tests/support/temp_folder.h"
#include "tests/ui/window_fixture.h"

namespace quillforge {
namespace {

// Runs a window against a journal on disk and checks both the window's state and what a replay of
// the file gives. RecoverUnsavedWork comes first in each test: it asks about a journal left in
// Folder() by an earlier document and gives the window one to write to. Keys then go in through Qt
// events, and Replayed() reads the file back while the window still has it in use. Answers to
// boxes are queued in modals before the call that opens them.
class JournalWindowTest : public testing::WindowTest {
 protected:
  // The window is a member of the base class, so without this it would outlive temp_ and modals,
  // which this class owns.
  void TearDown() override { window.reset(); }

  std::string Folder() const { return temp_.PathOf("state/quillforge"); }
  // Carries no scan code, so the key is known by its Qt code and modifiers alone.
  void Tap(int key, Qt::KeyboardModifiers modifiers = Qt::KeypadModifier) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, 0, 0, 0);
    QApplication::sendEvent(window.get(), &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, 0, 0, 0);
    QApplication::sendEvent(window.get(), &release);
  }
  // Goes through the file and not the window's memory, so it sees only what has been written out.
  JournalState Replayed() {
    const std::string path = window->document().journal()->path();
    return ReadJournal(testing::TempFolder::Read(path), path).state;
  }

  testing::TempFolder temp_;
  testing::ModalAnswerer modals;
};

TEST_F(JournalWindowTest, TheQuestionComesBeforeTheWindowShowsAndOkRestoresTheWork) {
  const std::string saved = temp_.PathOf("chart.vlk");
  {
    // An editor that saved, went on and was killed.
    ChartDocument document;
    document.AttachJournal(ChartJournal::Create(Folder(), document.CurrentState()));
    testing::PressKey(document, Key::kKeypad8);
    testing::PressKey(document, Key::kEnter);
    testing::TempFolder::Write(saved, "");
    // Opening the empty file drops the measure committed above, so the restored chart must have no
    // lines, just the step pressed afterwards.
    document.Open(saved);
    testing::PressKey(document, Key::kKeypadAdd, {.ctrl = true});
  }
  modals.Then([&](QWidget* modal) {
    EXPECT_FALSE(window->isVisible());
    auto* box = qobject_cast<QMessageBox*>(modal);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->windowTitle(), "確認");
    EXPECT_EQ(box->text(), "保存されていない脚譜があります。復元しますか？");
    EXPECT_EQ(box->icon(), QMessageBox::Question);
    ASSERT_EQ(box->buttons().size(), 2);
    EXPECT_EQ(box->defaultButton()->text(), "OK");
    EXPECT_EQ(box->escapeButton()->text(), "ｷｬﾝｾﾙ");
    QTest::keyClick(box, Qt::Key_Return);
  });
  window->RecoverUnsavedWork(Folder());
  EXPECT_EQ(modals.opened(), 1);
  EXPECT_TRUE(chart().chart_lines.empty());
  EXPECT_EQ(chart().measure.step(1), kLeft + kRight);
  EXPECT_EQ(chart().measure.cursor_row, 2);
  // This window never opened the file, so the name and filter can only have come from the journal.
  EXPECT_EQ(window->dlg_Close.file_name.toStdString(), saved);
  EXPECT_EQ(window->dlg_Close.filter_index, 1);  // the .vlk filter, as after an open
}

TEST_F(JournalWindowTest, AFileOnTheCommandLineOpensAfterTheQuestionAndAsksBeforeReplacing) {
  {
    ChartDocument document;
    document.AttachJournal(ChartJournal::Create(Folder(), document.CurrentState()));
    testing::PressKey(document, Key::kKeypad8);
  }
  const std::string start_file = temp_.PathOf("start.txt");
  testing::TempFolder::Write(start_file, "#001:8000\r\n");
  // Answers are used in the order queued: Return restores the work, then Escape turns down
  // replacing it with the start file.
  modals.Then([](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Return); });
  modals.Then([](QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), "本当に初期化しますか？");
    QTest::keyClick(box, Qt::Key_Escape);
  });
  window->RecoverUnsavedWork(Folder());
  window->OpenStartFile(start_file);
  EXPECT_EQ(modals.opened(), 2);
  EXPECT_EQ(chart().measure.step(1), kUp);  // the restored work stayed
}

TEST_F(JournalWindowTest, EveryKeyReleaseIsInTheJournalAtOnce) {
  window->RecoverUnsavedWork(Folder());
  ASSERT_NE(window->document().journal(), nullptr);
  Show();
  Tap(Qt::Key_8);
  Tap(Qt::Key_4, Qt::KeypadModifier | Qt::ControlModifier);
  // Compared before Enter, so the steps of a measure not yet committed must be in the file too.
  EXPECT_EQ(testing::MeasureText(Replayed().chart.measure), testing::MeasureText(chart().measure));
  Tap(Qt::Key_Enter);
  Tap(Qt::Key_6);
  Tap(Qt::Key_Enter);
  // Takes back the second measure, so the replay must end with one line although two were
  // committed.
  Tap(Qt::Key_Backspace, Qt::NoModifier);
  const JournalState replayed = Replayed();
  EXPECT_EQ(replayed.chart.chart_lines, ChartLines{"#001:41000000"});
  EXPECT_EQ(testing::MeasureText(replayed.chart.measure), testing::MeasureText(chart().measure));
  EXPECT_TRUE(replayed.HoldsUnsavedWork());
}

// The warning comes while the author types, so it takes no key: the keys typed while it is up,
// presses and releases, all reach the chart through the window the system gives them to.
TEST_F(JournalWindowTest, AJournalThatStopsWorkingIsReportedOnceAndEveryKeyStillArrives) {
  window->RecoverUnsavedWork(Folder());
  Show();
  window->activateWindow();
  QApplication::processEvents();
  ASSERT_EQ(QGuiApplication::focusWindow(), window->windowHandle());
  const std::string path = window->document().journal()->path();
  // Types into whichever window has the focus. A notice that took the focus would get the keys and
  // leave the chart short.
  const auto type = [](int key) {
    QTest::keyClick(QGuiApplication::focusWindow(), static_cast<Qt::Key>(key), Qt::KeypadModifier);
  };
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  // Writing past the limit raises SIGXFSZ, which ends the process by default; ignored, the write
  // fails with EFBIG instead.
  const sighandler_t old_handler = signal(SIGXFSZ, SIG_IGN);
  rlimit limit = saved;
  // Leaves room for 8 more bytes, so the journal fails while the keys below are typed. Only the
  // soft limit drops, so it can be raised back afterwards.
  limit.rlim_cur = std::filesystem::file_size(path) + 8;
  setrlimit(RLIMIT_FSIZE, &limit);
  for (int i = 0; i < 10; ++i) {
    type(Qt::Key_8);
    type(Qt::Key_Enter);
    QApplication::processEvents();
  }
  // Put back before the checks: a failed ASSERT leaves the test, and the limit and the signal
  // handler hold for the whole process.
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, old_handler);

  EXPECT_EQ(modals.opened(), 0);
  QWidget* notice = platform::VisibleNotice(window.get());
  ASSERT_NE(notice, nullptr);
  const QList<QLabel*> labels = notice->findChildren<QLabel*>();
  EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [&](QLabel* label) {
    return label->text().toStdString() ==
           "復元用の記録 " + path +
               " に書き込めません (ﾌｧｲﾙが大きすぎます).\n編集はこのまま続けられますが, "
               "異常終了したときは保存していない脚譜を復元できません.";
  }));
  EXPECT_EQ(QGuiApplication::focusWindow(), window->windowHandle());
  EXPECT_FALSE(notice->isActiveWindow());
  ChartLines typed;
  for (int measure = 1; measure <= 10; ++measure) {
    // Pads to three digits: measure 9 gives #009:4000 and measure 10 gives #010:4000.
    typed.push_back("#" + std::string(measure < 10 ? "00" : "0") + std::to_string(measure) +
                    ":4000");
  }
  EXPECT_EQ(chart().chart_lines, typed);
  // The mouse closes it.
  QTest::mouseClick(notice->findChild<QPushButton*>(), Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_EQ(platform::VisibleNotice(window.get()), nullptr);
}

}  // namespace
}  // namespace quillforge
