// The boxes' buttons and the measure label under settings that Qt reads once, at start-up: the
// desktop (its button order) and the font resolution.
//
// A process holds one application, so each setting runs in a child process of its own
// (EXPECT_EXIT forks before any QApplication exists here). The child prints what it found wrong
// and exits with the number of problems.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QImage>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "geometry/layout.h"
#include "platform/application.h"
#include "platform/message_dialog.h"
#include "tests/e2e/x_display.h"
#include "ui/quillforge_main.h"
#include "ui/window_definition.h"

namespace quillforge {
namespace {

class Problems {
 public:
  void Expect(bool holds, const std::string& what) {
    if (!holds) lines_.push_back(what);
  }
  [[noreturn]] void ExitWithThem() const {
    for (const std::string& line : lines_) std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
    _exit(static_cast<int>(lines_.size()));  // no exit-time work in a forked child
  }

 private:
  std::vector<std::string> lines_;
};

// --- Button order ---------------------------------------------------------------------------

std::string Describe(const char* desktop, Qt::LayoutDirection direction, platform::MessageKind kind,
                     const char* key) {
  return std::string("XDG_CURRENT_DESKTOP=") + desktop +
         (direction == Qt::RightToLeft ? ", right to left" : "") +
         (kind == platform::MessageKind::kConfirmation ? ", confirmation box" : ", quit box") +
         ", " + key + ": ";
}

// Opens each box twice on a real X server, as the editor does, checks its buttons and answers
// it with Esc, then with Return.
[[noreturn]] void CheckBoxesOnDesktop(const std::string& display, const char* desktop,
                                      Qt::LayoutDirection direction) {
  setenv("DISPLAY", display.c_str(), 1);
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  setenv("XDG_CURRENT_DESKTOP", desktop, 1);
  int argc = 1;
  char program[] = "start_up_settings_test";
  char* argv[] = {program, nullptr};
  QApplication application(argc, argv);
  QGuiApplication::setLayoutDirection(direction);

  Problems problems;
  const struct {
    Qt::Key key;
    const char* name;
    bool answer;
  } answers[] = {{Qt::Key_Escape, "Esc", false}, {Qt::Key_Return, "Return", true}};
  for (const auto kind : {platform::MessageKind::kConfirmation, platform::MessageKind::kWarning}) {
    for (const auto& answer : answers) {
      const std::string where = Describe(desktop, direction, kind, answer.name);
      QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) return problems.Expect(false, where + "no box");
        QAbstractButton* ok = box->defaultButton();
        QAbstractButton* cancel = box->escapeButton();
        problems.Expect(box->buttons().size() == 2, where + "not two buttons");
        problems.Expect(ok != nullptr && ok->text() == "OK", where + "OK is not the default");
        problems.Expect(cancel != nullptr && cancel->text() == "ｷｬﾝｾﾙ",
                        where + "ｷｬﾝｾﾙ does not answer Esc");
        if (ok != nullptr && cancel != nullptr) {
          problems.Expect(ok->mapToGlobal(QPoint()).x() < cancel->mapToGlobal(QPoint()).x(),
                          where + "OK is not left of ｷｬﾝｾﾙ");
        }
        QTest::keyClick(box, answer.key);
      });
      const bool chosen = platform::AskOkCancel(nullptr, kind, QStringLiteral("?"));
      problems.Expect(chosen == answer.answer, where + "wrong answer");
    }
  }
  problems.ExitWithThem();
}

TEST(StartUpSettings, BoxesShowOkLeftOfCancelOnEveryDesktop) {
  // The offscreen platform ignores the desktop; Qt's desktop integration is that of X11.
  e2e::XDisplay display(false);
  const struct {
    const char* desktop;
    Qt::LayoutDirection direction;
  } cases[] = {
      {"", Qt::LeftToRight},    {"GNOME", Qt::LeftToRight}, {"XFCE", Qt::LeftToRight},
      {"KDE", Qt::LeftToRight}, {"", Qt::RightToLeft},
  };
  for (const auto& c : cases) {
    EXPECT_EXIT(CheckBoxesOnDesktop(display.name(), c.desktop, c.direction),
                ::testing::ExitedWithCode(0), "")
        << c.desktop;
  }
}

// --- The label's size -----------------------------------------------------------------------

// The label box as it must look: the text written by Qt's own text engine in the window's font
// at this pixel size, white on a black cell.
QImage ExpectedLabelBox(const QFont& window_font, int pixels, const QString& text) {
  QImage frame = QImage(":/assets/background.png").convertToFormat(QImage::Format_RGB32);
  QFont font = window_font;
  font.setPixelSize(pixels);
  const QFontMetrics metrics(font);
  const QPoint at(layout::kMeasureLabel.x, layout::kMeasureLabel.y);
  QPainter painter(&frame);
  painter.fillRect(QRect(at, QSize(metrics.horizontalAdvance(text), metrics.height())), Qt::black);
  painter.setFont(font);
  painter.setPen(Qt::white);
  painter.drawText(at + QPoint(0, metrics.ascent()), text);
  painter.end();
  const layout::Rect box = layout::background::kLabelBox;
  return frame.copy(box.left, box.top, box.width(), box.height());
}

[[noreturn]] void CheckLabelAtFontResolution(int pixels_per_inch, int label_pixels) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  setenv("QT_FONT_DPI", std::to_string(pixels_per_inch).c_str(), 1);
  int argc = 1;
  char program[] = "start_up_settings_test";
  char* argv[] = {program, nullptr};
  platform::BeginApplicationStart(program);  // the editor's own start, with its scaling policy
  QApplication application(argc, argv);
  platform::EndApplicationStart();
  ApplyApplicationSettings();

  Problems problems;
  Tfrm_main window;
  problems.Expect(window.logicalDpiY() == pixels_per_inch, "the font resolution is not forced");
  const layout::Rect box = layout::background::kLabelBox;
  for (const int measure_no : {1, 88, 1234}) {
    Chart chart;
    chart.measure.measure_no = measure_no;
    JournalState state;
    state.chart = chart;
    window.document().Restore(state);
    const QImage shown = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    problems.Expect(shown.size() == QSize(layout::kClientWidth, layout::kClientHeight),
                    "the window is not 240 x 238 pixels");
    const QString text = QStringLiteral("mes.") + QString::number(measure_no);
    problems.Expect(
        shown.copy(box.left, box.top, box.width(), box.height()) ==
            ExpectedLabelBox(window.font(), label_pixels, text),
        text.toStdString() + " is not " + std::to_string(label_pixels) + " pixels high text");
  }
  problems.ExitWithThem();
}

TEST(StartUpSettings, LabelIsNinePointsAtTheScreensFontResolution) {
  const struct {
    int pixels_per_inch;
    int label_pixels;
  } cases[] = {{96, 12}, {120, 15}};
  for (const auto& c : cases) {
    EXPECT_EXIT(CheckLabelAtFontResolution(c.pixels_per_inch, c.label_pixels),
                ::testing::ExitedWithCode(0), "")
        << c.pixels_per_inch << " pixels per inch";
  }
}

}  // namespace
}  // namespace quillforge
