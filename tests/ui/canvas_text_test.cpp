// Text on a canvas, composed from kept glyphs, against Qt's own text drawing of the same text.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <string>

#include "platform/canvas.h"
#include "ui/window_definition.h"

namespace quillforge {
namespace {

// A canvas whose picture is not one colour, so that a wrong cell or a stray pixel shows.
QImage Backdrop() {
  static const QImage backdrop = [] {
    QImage image(120, 40, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, qRgb(x * 2, y * 6, 90));
    }
    return image;
  }();
  return backdrop.copy();
}

// What Qt's text engine writes: the text cell filled with the brush colour, the glyphs over it.
QImage QtText(const QFont& canvas_font, QPoint at, const QString& text, QRgb brush, QRgb pen) {
  QFont font = canvas_font;
  font.setKerning(false);
  const QFontMetrics metrics(font);
  QImage image = Backdrop();
  QPainter painter(&image);
  painter.fillRect(QRect(at, QSize(metrics.horizontalAdvance(text), metrics.height())),
                   QColor::fromRgb(brush));
  painter.setFont(font);
  painter.setPen(QColor::fromRgb(pen));
  painter.drawText(at + QPoint(0, metrics.ascent()), text);
  return image;
}

class CanvasText : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static const bool applied = (ApplyApplicationSettings(), true);
    (void)applied;
  }

  // The window's font, as the window definition gives it, at this pixel size.
  static QFont WindowFont(int pixels) {
    QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
    font.setBold(true);
    font.setPixelSize(pixels);
    return font;
  }

  ::testing::AssertionResult WritesAsQt(const QFont& font, QPoint at, const QString& text,
                                        QRgb brush = qRgb(0, 0, 0),
                                        QRgb pen = qRgb(255, 255, 255)) {
    QImage image = Backdrop();
    platform::Canvas canvas(&image);
    canvas.SetFont(font);
    canvas.SetBrushColor(brush);
    canvas.SetFontColor(pen);
    // Twice: the second time from the kept glyphs alone.
    canvas.TextOut(at, text);
    image = Backdrop();
    canvas.TextOut(at, text);
    if (image == QtText(font, at, text, brush, pen)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << text.toStdString() << " at " << font.pixelSize()
                                         << " px, (" << at.x() << ", " << at.y() << ")";
  }
};

// The measure label: every number a chart reaches by hand, and random ones up to the largest.
TEST_F(CanvasText, MeasureLabelsMatchQtsTextAtEachSize) {
  for (const int pixels : {12, 15, 16}) {
    const QFont font = WindowFont(pixels);
    int wrong = 0;
    for (int n = 1; n <= 1500; ++n) {
      wrong += !WritesAsQt(font, QPoint(3, 4), QStringLiteral("mes.") + QString::number(n));
    }
    QRandomGenerator random(pixels);
    for (int i = 0; i < 300; ++i) {
      const auto n = static_cast<qint32>(random.bounded(1, 0x7fffffff));
      wrong += !WritesAsQt(font, QPoint(3, 4), QStringLiteral("mes.") + QString::number(n));
    }
    EXPECT_EQ(wrong, 0) << pixels << " px";
  }
}

TEST_F(CanvasText, OtherTextsColoursAndEdgesMatchQtsText) {
  const QFont font = WindowFont(12);
  const struct {
    QString text;
    QPoint at;
  } cases[] = {
      {QStringLiteral("Wave, fly; TAVERN 0.9"), QPoint(2, 3)},  // letters that kern elsewhere
      {QStringLiteral("終了しますか？"), QPoint(5, 20)},         // glyphs of the Japanese face
      {QStringLiteral("mes.\U0001F600"), QPoint(5, 20)},        // outside the plane: Qt's engine
      {QStringLiteral("mes.12345"), QPoint(80, 30)},            // cut at the right and the bottom
      {QStringLiteral("mes.12345"), QPoint(-7, -5)},            // cut at the left and the top
      {QString(), QPoint(5, 5)},
  };
  for (const auto& c : cases) EXPECT_TRUE(WritesAsQt(font, c.at, c.text));
  EXPECT_TRUE(WritesAsQt(font, QPoint(4, 4), QStringLiteral("mes.808"), qRgb(20, 40, 200),
                         qRgb(250, 200, 10)));
}

}  // namespace
}  // namespace quillforge
