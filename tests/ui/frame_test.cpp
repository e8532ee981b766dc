// The composed window, pixel by pixel, against the pictures it is made of.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <functional>

#include "geometry/layout.h"
#include "platform/image_list.h"
#include "tests/ui/window_fixture.h"

namespace quillforge {
namespace {

namespace bg = layout::background;

constexpr QRgb kRed = qRgb(255, 0, 0);

QImage Picture(const char* path) {
  return QImage(path).convertToFormat(QImage::Format_RGB32);
}

bool InLabelBox(int x, int y) {
  return x >= bg::kLabelBox.left && x < bg::kLabelBox.right && y >= bg::kLabelBox.top &&
         y < bg::kLabelBox.bottom;
}

// The frame as it must look, built from the pictures outside the label box, which the label
// tests check on their own.
struct ExpectedFrame {
  QImage background = Picture(":/assets/background.png");
  QImage arrows = QImage(":/assets/arrows.png").convertToFormat(QImage::Format_ARGB32);
  QImage image = background;

  void Arrow(int index, int row) {
    const int left = layout::kArrowColumnX[index];
    const int top = layout::RowTop(row);
    for (int y = 0; y < layout::kArrowSize; ++y) {
      for (int x = 0; x < layout::kArrowSize; ++x) {
        const QRgb pixel = arrows.pixel(index * layout::kArrowSize + x, y);
        if (qAlpha(pixel) != 0) image.setPixel(left + x, top + y, pixel | 0xff000000u);
      }
    }
  }
  void BottomStrip() {
    const layout::Rect strip = layout::kBottomStrip;
    for (int y = strip.top; y < strip.bottom; ++y) {
      for (int x = strip.left; x < strip.right; ++x) image.setPixel(x, y, background.pixel(x, y));
    }
  }
  void Cursor(int row) {
    for (int x = layout::kCursorLeft; x < layout::kCursorRight; ++x) {
      image.setPixel(x, layout::RowTop(row), kRed);
    }
  }
  void Credits() {
    const QImage credits = Picture(":/assets/credits.png");
    for (int y = 0; y < credits.height(); ++y) {
      for (int x = 0; x < credits.width(); ++x) {
        image.setPixel(x + layout::kCreditsDestination.left, y + layout::kCreditsDestination.top,
                       credits.pixel(x, y));
      }
    }
  }
};

// Every pixel outside the label box matches.
::testing::AssertionResult MatchesOutsideLabel(const QImage& actual, const QImage& expected) {
  if (actual.size() != expected.size()) return ::testing::AssertionFailure() << "size differs";
  int wrong = 0;
  QPoint first;
  for (int y = 0; y < expected.height(); ++y) {
    for (int x = 0; x < expected.width(); ++x) {
      if (InLabelBox(x, y) || actual.pixel(x, y) == expected.pixel(x, y)) continue;
      if (wrong++ == 0) first = QPoint(x, y);
    }
  }
  if (wrong == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << wrong << " pixels differ, first (" << first.x() << ", " << first.y() << ") is "
         << actual.pixel(first) << ", expected " << expected.pixel(first);
}

QImage LabelBox(const QImage& frame) {
  const layout::Rect box = bg::kLabelBox;
  return frame.copy(box.left, box.top, box.width(), box.height());
}

using FrameTest = testing::WindowTest;

struct FrameCase {
  const char* name;
  std::function<void(MeasureBuffer&)> set_up;
  std::function<void(ExpectedFrame&)> expect;
  bool credits = false;
};

TEST_F(FrameTest, ComposesTheMeasureOverTheBackground) {
  const FrameCase cases[] = {
      {"start", [](MeasureBuffer&) {}, [](ExpectedFrame& e) { e.Cursor(1); }},
      {"row 16 cut off at the grid's lower border", [](MeasureBuffer& m) { m.steps[15] = kLeft; },
       [](ExpectedFrame& e) {
         e.Arrow(0, 16);
         e.BottomStrip();
         e.Cursor(1);
       }},
      {"row 2 over row 1", [](MeasureBuffer& m) { m.steps[0] = m.steps[1] = kUp; },
       [](ExpectedFrame& e) {
         e.Arrow(2, 1);
         e.Arrow(2, 2);
         e.Cursor(1);
       }},
      {"a pair on row 5", [](MeasureBuffer& m) { m.steps[4] = kLeft | kRight; },
       [](ExpectedFrame& e) {
         e.Arrow(0, 5);
         e.Arrow(3, 5);
         e.Cursor(1);
       }},
      {"cursor on row 16 over its arrows",
       [](MeasureBuffer& m) {
         m.steps[15] = kDown | kUp;
         m.cursor_row = 16;
       },
       [](ExpectedFrame& e) {
         e.Arrow(1, 16);
         e.Arrow(2, 16);
         e.BottomStrip();
         e.Cursor(16);
       }},
      {"three and four arrows (an imported chart's) draw every arrow",
       [](MeasureBuffer& m) {
         m.steps[0] = kLeft | kDown | kUp;
         m.steps[8] = kLeft | kDown | kUp | kRight;
         m.steps[12] = kDown | kUp | kRight;
         m.cursor_row = 9;
       },
       [](ExpectedFrame& e) {
         for (const int arrow : {0, 1, 2}) e.Arrow(arrow, 1);
         for (const int arrow : {0, 1, 2, 3}) e.Arrow(arrow, 9);
         for (const int arrow : {1, 2, 3}) e.Arrow(arrow, 13);
         e.Cursor(9);
       }},
      {"credits cover the grid interior, arrows and cursor",
       [](MeasureBuffer& m) {
         m.steps[0] = kUp;
         m.steps[15] = kLeft;
         m.cursor_row = 5;
       },
       [](ExpectedFrame& e) { e.Credits(); }, /*credits=*/true},
  };
  for (const FrameCase& c : cases) {
    SCOPED_TRACE(c.name);
    EditMeasure([&](MeasureBuffer& measure) {
      measure = MeasureBuffer{};
      c.set_up(measure);
    });
    window->ShowCredits(c.credits);
    ExpectedFrame expected;
    c.expect(expected);
    // grab() raises a paint request, which composes the frame from the model.
    EXPECT_TRUE(MatchesOutsideLabel(window->grab().toImage().convertToFormat(QImage::Format_RGB32),
                                    expected.image));
  }
}

TEST_F(FrameTest, StartLabelIsWhiteOnBlackFromItsCorner) {
  const QImage frame = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QImage background = Picture(":/assets/background.png");
  int bright = 0;
  for (int y = bg::kLabelBox.top; y < bg::kLabelBox.bottom; ++y) {
    for (int x = bg::kLabelBox.left; x < bg::kLabelBox.right; ++x) {
      if (frame.pixel(x, y) == background.pixel(x, y)) continue;
      EXPECT_GE(x, layout::kMeasureLabel.x) << "changed at y " << y;
      EXPECT_GE(y, layout::kMeasureLabel.y) << "changed at x " << x;
      if (qGray(frame.pixel(x, y)) >= 160) ++bright;
    }
  }
  // Smoothed glyphs: their cores are white, their edges blend into the black cell.
  EXPECT_GT(bright, 20);
}

TEST_F(FrameTest, LabelFollowsTheMeasureNumberInBothModes) {
  const auto label = [this](std::int32_t measure_no, bool about_mode) {
    EditMeasure([&](MeasureBuffer& measure) { measure.measure_no = measure_no; });
    window->ShowCredits(about_mode);
    return LabelBox(window->grab().toImage().convertToFormat(QImage::Format_RGB32));
  };
  const QImage nine = label(9, false);
  EXPECT_EQ(label(9, true), nine);
  EXPECT_NE(label(10, true), nine);
  // A shorter label leaves nothing of the longer one behind.
  label(1000, false);
  EXPECT_EQ(label(9, false), nine);
}

// A committed measure on show has its label on navy where the measure in progress has black; the
// glyphs stay white and in place, and the grid shows that measure's arrows.
TEST_F(FrameTest, LabelOfACommittedMeasureIsOnNavyAndTheMeasureInProgressLooksAsBefore) {
  constexpr QRgb kBlack = qRgb(0, 0, 0);
  constexpr QRgb kNavy = qRgb(0, 0, 128);
  constexpr QRgb kWhite = qRgb(255, 255, 255);
  const auto frame = [this] { return window->grab().toImage().convertToFormat(QImage::Format_RGB32); };
  EditMeasure([&](MeasureBuffer& measure) { measure.measure_no = 2; });
  const QImage in_progress = frame();
  // The same number, 2, now a committed measure below the measure in progress 3.
  Chart with_lines;
  with_lines.chart_lines = {"#001:0000", "#002:1000"};
  with_lines.measure.measure_no = 3;
  SetChart(with_lines);
  window->document().Show(2);
  const QImage committed = frame();
  ExpectedFrame expected;
  expected.Arrow(0, 1);
  expected.Cursor(1);
  EXPECT_TRUE(MatchesOutsideLabel(committed, expected.image));
  // The text cell turns navy; the background around it, black in places too, stays.
  int navy = 0;
  int white = 0;
  for (int y = bg::kLabelBox.top; y < bg::kLabelBox.bottom; ++y) {
    for (int x = bg::kLabelBox.left; x < bg::kLabelBox.right; ++x) {
      const QRgb before = in_progress.pixel(x, y);
      const QRgb after = committed.pixel(x, y);
      EXPECT_NE(before, kNavy) << "at " << x << ", " << y;
      if (before == kWhite) {
        ++white;
        EXPECT_EQ(after, kWhite) << "at " << x << ", " << y;
      } else if (after == kNavy) {
        ++navy;
        EXPECT_EQ(before, kBlack) << "at " << x << ", " << y;
      }
    }
  }
  EXPECT_GT(navy, 100);
  EXPECT_GT(white, 10);
  // Back on the measure in progress the label is as it always was.
  window->document().Show(3);
  EditMeasure([&](MeasureBuffer& measure) { measure.measure_no = 2; });
  EXPECT_EQ(LabelBox(frame()), LabelBox(in_progress));
}

TEST_F(FrameTest, PaintRequestRecomposesTheFrame) {
  Show();
  const QImage start = Screen();
  EditMeasure([&](MeasureBuffer& measure) { measure.steps[2] = kRight; });
  EXPECT_EQ(Screen(), start);
  window->update();
  QApplication::processEvents();
  ExpectedFrame expected;
  expected.Arrow(3, 3);
  expected.Cursor(1);
  EXPECT_TRUE(MatchesOutsideLabel(Screen(), expected.image));
}

// Inside the canvas an arrow may be stored through masks of whole runs of pixels; cut at its edges
// it is drawn pixel row by row. Both give each opaque pixel of the image and leave the others.
TEST(ArrowImages, DrawOnlyTheirOpaquePixelsWholeOrCutAtTheEdges) {
  const QImage strip = QImage(":/assets/arrows.png").convertToFormat(QImage::Format_ARGB32);
  platform::ImageList arrows(layout::kArrowSize, layout::kArrowSize);
  arrows.SetStrip(strip);
  const QPoint places[] = {{10, 6}, {-9, 3}, {40, -20}, {55, 30}, {-31, -31}, {70, 70}};
  for (int index = 0; index < layout::kArrowCount; ++index) {
    for (const QPoint at : places) {
      QImage canvas_image(72, 48, QImage::Format_RGB32);
      canvas_image.fill(qRgb(10, 200, 30));
      QImage expected = canvas_image;
      for (int y = 0; y < layout::kArrowSize; ++y) {
        for (int x = 0; x < layout::kArrowSize; ++x) {
          const QRgb pixel = strip.pixel(index * layout::kArrowSize + x, y);
          if (qAlpha(pixel) != 0 && expected.rect().contains(at.x() + x, at.y() + y)) {
            expected.setPixel(at.x() + x, at.y() + y, pixel | 0xff000000u);
          }
        }
      }
      platform::Canvas canvas(&canvas_image);
      arrows.Draw(canvas, index, at);
      EXPECT_EQ(canvas_image, expected) << index << " at " << at.x() << ", " << at.y();
    }
  }
}

}  // namespace
}  // namespace quillforge
