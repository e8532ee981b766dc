// The window's properties, its place on the screen, the error box text and the ways it ends.
#include <gtest/gtest.h>

#include <QApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTimer>

#include "geometry/layout.h"
#include "platform/error_box.h"
#include "platform/form.h"
#include "tests/ui/window_fixture.h"

namespace quillforge {
namespace {

using WindowPropertiesTest = testing::WindowTest;

TEST_F(WindowPropertiesTest, IsABorderlessFixedWindowCentredOnTheScreen) {
  Show();
  EXPECT_EQ(window->size(), QSize(layout::kClientWidth, layout::kClientHeight));
  // Equal minimum and maximum sizes are what keep the window from being resized.
  EXPECT_EQ(window->minimumSize(), window->maximumSize());
  EXPECT_TRUE(window->windowFlags().testFlag(Qt::FramelessWindowHint));
  EXPECT_EQ(window->windowType(), Qt::Window);
  EXPECT_EQ(window->windowTitle(), "VELK-Quillforge");
  EXPECT_EQ(window->objectName(), "frm_main");
  EXPECT_EQ(QCoreApplication::applicationName(), "VELK-Quillforge");
  EXPECT_FALSE(QGuiApplication::windowIcon().isNull());
  EXPECT_EQ(QGuiApplication::desktopFileName(), "io.github.quillforge.quillforge");
  // The expected place comes from the primary screen's whole geometry, not the part left free by
  // panels.
  EXPECT_EQ(window->pos(), platform::ScreenCentredTopLeft(
                               QGuiApplication::primaryScreen()->geometry(), window->size()));
}

// Each axis is worked out by itself: half of screen minus window, at least 0, added to the
// screen's origin. For 1024 x 768 that is (1024 - 240) / 2 = 392 and (768 - 238) / 2 = 265. At 640
// x 200 only the height is too small, so x is 200 and y stays 0. The last case starts at x = 1920,
// so its 520 is counted from there.
TEST(ScreenCentring, HalvesTheSpareRoomAndNeverGoesNegative) {
  const QSize window(240, 238);
  const struct {
    QRect screen;
    QPoint expected;
  } cases[] = {
      {QRect(0, 0, 1024, 768), QPoint(392, 265)},
      {QRect(0, 0, 1025, 769), QPoint(392, 265)},  // integer division
      {QRect(0, 0, 200, 100), QPoint(0, 0)},       // smaller than the window
      {QRect(0, 0, 241, 100), QPoint(0, 0)},
      {QRect(0, 0, 640, 200), QPoint(200, 0)},
      {QRect(1920, 0, 1280, 1024), QPoint(1920 + 520, 393)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platform::ScreenCentredTopLeft(c.screen, window), c.expected)
        << c.screen.width() << "x" << c.screen.height();
  }
}

// Only the last character decides. A text already ending in a full stop gets no second one, and an
// empty text stays empty. The emoji takes two UTF-16 units, and the last of them still sorts after
// the full stop.
TEST(ErrorBoxText, AddsAFullStopAfterCharactersThatSortAfterIt) {
  const struct {
    const char* message;
    const char* text;
  } cases[] = {
      {"ﾌｧｲﾙ /tmp/a.txt を作成できません", "ﾌｧｲﾙ /tmp/a.txt を作成できません."},
      {"ｽﾄﾘｰﾑへの書き込みｴﾗｰ", "ｽﾄﾘｰﾑへの書き込みｴﾗｰ."},
      {"done.", "done."},
      {"what!", "what!"},   // '!' sorts before '.'
      {"a-", "a-"},         // so does '-'
      {"path/", "path/."},  // '/' sorts after it
      {"note 😀", "note 😀."},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platform::ErrorBoxText(c.message), QString::fromUtf8(c.text)) << c.message;
  }
}

using WindowEndTest = testing::WindowTest;

TEST_F(WindowEndTest, CloseRequestFromTheSystemEndsTheProgramWithCodeZero) {
  Show();
  // If the close does not end the event loop, this timer does after 5 seconds with code 99, so the
  // test fails instead of hanging.
  QTimer give_up;
  give_up.setSingleShot(true);
  QObject::connect(&give_up, &QTimer::timeout, [] { QCoreApplication::exit(99); });
  give_up.start(5000);
  // Queued so that the close runs inside exec(); a quit asked for before the loop starts would
  // have no effect on it.
  QTimer::singleShot(0, window.get(), [this] { window->close(); });
  EXPECT_EQ(QApplication::exec(), 0);
}

// Where no display can be opened, one line on standard error and exit code 1, no core dump.
TEST(NoDisplay, PrintsOneLineAndExitsWithOne) {
  for (const char* display : {"", ":97"}) {
    SCOPED_TRACE(display);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The child would otherwise inherit a platform or display from the test's own environment and
    // could start normally.
    environment.remove("QT_QPA_PLATFORM");
    environment.remove("WAYLAND_DISPLAY");
    environment.remove("DISPLAY");
    // The empty case leaves DISPLAY unset rather than set to an empty string.
    if (*display != '\0') environment.insert("DISPLAY", display);
    QProcess editor;
    editor.setProcessEnvironment(environment);
    editor.start(QUILLFORGE_EXECUTABLE, {});
    // Also false when the program could not be started; the exit status and code below mean
    // something only after it has finished.
    ASSERT_TRUE(editor.waitForFinished(20000));
    EXPECT_EQ(editor.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(editor.exitCode(), 1);
    const QString error = QString::fromUtf8(editor.readAllStandardError());
    EXPECT_EQ(error.count('\n'), 1) << error.toStdString();
    EXPECT_TRUE(error.contains("cannot open a display")) << error.toStdString();
  }
}

}  // namespace
}  // namespace quillforge
