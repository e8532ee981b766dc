// A shown main window with its own chart, what it shows on the screen, and answers for the
// modal boxes it opens.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <deque>
#include <functional>
#include <memory>

#include "ui/quillforge_main.h"
#include "ui/window_definition.h"

namespace quillforge::testing {

// Answers the modal widgets that open, in order, from inside their own event loops. A modal
// widget that no answer was queued for is rejected and fails the test, so no test can hang.
class ModalAnswerer : public QObject {
 public:
  ModalAnswerer() {
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
    timer_.start();
    qApp->installEventFilter(this);
  }
  ~ModalAnswerer() override {
    qApp->removeEventFilter(this);
    timer_.stop();
    EXPECT_TRUE(answers_.empty()) << answers_.size() << " modal box(es) never opened";
  }
  // A dialog that is kept between its runs opens anew each time it is shown.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && watched == last_) last_ = nullptr;
    return false;
  }
  void Then(std::function<void(QWidget*)> answer) { answers_.push_back(std::move(answer)); }
  int opened() const { return opened_; }

 private:
  void Poll() {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || !modal->isVisible() || modal == last_) return;
    last_ = modal;
    ++opened_;
    if (answers_.empty()) {
      ADD_FAILURE() << "unexpected modal window: " << modal->windowTitle().toStdString();
      QMetaObject::invokeMethod(modal, "reject");
      return;
    }
    auto answer = std::move(answers_.front());
    answers_.pop_front();
    answer(modal);
  }

  QTimer timer_;
  std::deque<std::function<void(QWidget*)>> answers_;
  QPointer<QWidget> last_;
  int opened_ = 0;
};

// Counts the paint events that reach a widget.
class PaintCounter : public QObject {
 public:
  int count = 0;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++count;
    return false;
  }
};

class WindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static const bool applied = [] {
      ApplyApplicationSettings();
      return true;
    }();
    (void)applied;
  }

  void SetUp() override {
    window = std::make_unique<Tfrm_main>();
    window->installEventFilter(&paints);
  }

  // The chart as the window's document holds it.
  const Chart& chart() const { return window->chart(); }
  // Puts the chart into the window's document as a restore at start would (the saved file and
  // the song stay), for a test to start from; the next paint shows it.
  void SetChart(const Chart& chart) {
    JournalState state = window->document().CurrentState();
    state.chart = chart;
    state.unsaved = false;
    window->document().Restore(state);
  }
  // The same with the measure in progress changed as `edit` says.
  template <typename Edit>
  void EditMeasure(Edit edit) {
    Chart changed = chart();
    edit(changed.measure);
    SetChart(changed);
  }

  void Show() {
    window->show();
    QApplication::processEvents();
    paints.count = 0;
  }

  // What the window shows on the screen, read back without asking it to paint.
  QImage Screen() const {
    return window->screen()
        ->grabWindow(window->winId())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
  }

  PaintCounter paints;
  std::unique_ptr<Tfrm_main> window;
};

}  // namespace quillforge::testing
