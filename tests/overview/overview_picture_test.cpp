// The overview's picture offscreen, pixel by pixel: each arrow in its row's colour at its place,
// the frame of the measure on show, a tempo change's mark, the row heard and the densest bar.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "overview/overview_painter.h"

namespace quillforge {
namespace {

using overview_layout::Box;
using overview_layout::Placement;

constexpr QRgb kRed = qRgb(255, 40, 40);
constexpr QRgb kBlue = qRgb(40, 110, 255);
constexpr QRgb kYellow = qRgb(255, 220, 0);
constexpr QRgb kWhite = qRgb(255, 255, 255);
constexpr QRgb kGreen = qRgb(0, 230, 0);

constexpr int kScale = 2;
constexpr int kLane = 5 * kScale;
constexpr int kRow = 2 * kScale;

// Row r of a packed measure holds mask.
constexpr PackedSteps Row(int row, PackedSteps mask) {
  return mask << (4 * (row - 1));
}

// Measure 1: left on row 1, up on row 2, down on row 3, right on row 16; measure 2: a jump on
// row 5; measure 3 empty, on show; 90 BPM from measure 2.
ChartOverview SmallChart(const SongTiming& timing) {
  ChartOverview chart(1,
                      {Row(1, kLeft) | Row(2, kUp) | Row(3, kDown) | Row(16, kRight),
                       Row(5, kLeft | kRight), 0, 0, 0},
                      &timing);
  chart.framed = 3;
  return chart;
}

const SongTiming kTiming{.offset = 0, .bpms = {{0, 120}, {4, 90}}, .stops = {}};

QRgb At(const QImage& picture, const Box& box, int lane, int row) {
  return picture.pixel(box.left + lane * kLane + kLane / 2 - 1, box.top + (row - 1) * kRow + kRow / 2);
}

TEST(OverviewPicture, EachArrowTakesItsRowsColourAtItsPlace) {
  const ChartOverview chart = SmallChart(kTiming);
  const Placement placement{.first = 1, .per_column = 2, .scale = kScale};
  const QImage picture = RenderOverview(chart, placement, 3);
  const Box one = placement.MeasureBox(1);
  struct Case {
    std::int32_t measure;
    int lane;
    int row;
    QRgb colour;
  };
  const QRgb empty = qRgb(48, 0, 16);
  for (const Case& test : {Case{1, 0, 1, kRed}, Case{1, 2, 2, kYellow}, Case{1, 1, 3, kBlue},
                           Case{1, 3, 16, kYellow}, Case{2, 0, 5, kRed}, Case{2, 3, 5, kRed},
                           Case{1, 1, 1, empty}, Case{1, 0, 3, empty}, Case{2, 1, 5, empty},
                           Case{3, 0, 1, empty}}) {
    SCOPED_TRACE(testing::Message() << "measure " << test.measure << " lane " << test.lane
                                    << " row " << test.row);
    EXPECT_EQ(At(picture, placement.MeasureBox(test.measure), test.lane, test.row), test.colour);
  }
  // Two measures a column: measure 3 heads the second column, beside measure 1.
  EXPECT_EQ(placement.MeasureBox(3).top, one.top);
  EXPECT_GT(placement.MeasureBox(3).left, one.left + one.width);
  EXPECT_EQ(picture.width(), placement.Width(3));
}

TEST(OverviewPicture, TheMeasureOnShowIsFramedAndNoOtherIs) {
  const ChartOverview chart = SmallChart(kTiming);
  const Placement placement{.first = 1, .per_column = 2, .scale = kScale};
  const QImage picture = RenderOverview(chart, placement, 3);
  for (std::int32_t n = 1; n <= 5; ++n) {
    SCOPED_TRACE(n);
    const Box box = placement.MeasureBox(n);
    const bool framed = n == 3;
    // Just outside the lanes on each side.
    EXPECT_EQ(picture.pixel(box.left - 1, box.top + box.height / 2) == kWhite, framed);
    EXPECT_EQ(picture.pixel(box.left + box.width, box.top + 7) == kWhite, framed);
    EXPECT_EQ(picture.pixel(box.left + box.width / 2, box.top - 1) == kWhite, framed);
    EXPECT_EQ(picture.pixel(box.left + box.width / 2, box.top + box.height) == kWhite, framed);
  }
}

TEST(OverviewPicture, ATempoChangeIsMarkedOnItsRow) {
  const Placement placement{.first = 1, .per_column = 2, .scale = kScale};
  const QImage picture = RenderOverview(SmallChart(kTiming), placement, 3);
  const Box two = placement.MeasureBox(2);
  // Beat 4 is measure 2's first row: a line across its lanes, on over the lanes' edge.
  EXPECT_EQ(picture.pixel(two.left + 1, two.top), kGreen);
  EXPECT_EQ(picture.pixel(two.left + two.width + 1, two.top), kGreen);
  // No change falls on measure 3.
  const Box three = placement.MeasureBox(3);
  EXPECT_NE(picture.pixel(three.left + 1, three.top + 1), kGreen);
  // A chart without that change has no mark there.
  const SongTiming steady{.offset = 0, .bpms = {{0, 120}}, .stops = {}};
  const QImage plain = RenderOverview(SmallChart(steady), placement, 3);
  EXPECT_NE(plain.pixel(two.left + 1, two.top), kGreen);
}

TEST(OverviewPicture, TheRowHeardIsMarkedBehindItsArrows) {
  ChartOverview chart = SmallChart(kTiming);
  chart.heard_measure = 1;
  chart.heard_row = 3;
  const Placement placement{.first = 1, .per_column = 2, .scale = kScale};
  const QImage picture = RenderOverview(chart, placement, 3);
  const Box one = placement.MeasureBox(1);
  EXPECT_EQ(At(picture, one, 0, 3), qRgb(0, 110, 110));
  EXPECT_EQ(At(picture, one, 1, 3), kBlue);
  EXPECT_EQ(At(picture, one, 0, 4), qRgb(48, 0, 16));
}

TEST(OverviewPicture, TheDensestMeasuresBarIsTheTallestAndMarked) {
  // Measure 1: 4 steps in 2 s, 2 a second; measure 2: 2 steps in 4 beats at 90 BPM (2.667 s),
  // 0.75 a second.
  const ChartOverview chart = SmallChart(kTiming);
  ASSERT_EQ(chart.DensestOf(1, 5).measure_no, 1);
  QImage strip(200, 40 * kScale, QImage::Format_RGB32);
  QPainter painter(&strip);
  PaintStrip(painter, chart, strip.rect(), kScale);
  painter.end();
  // Measure 1 starts the song: its bar's first column is white up to the bottom.
  EXPECT_EQ(strip.pixel(0, strip.height() - 1), kWhite);
  EXPECT_EQ(strip.pixel(0, strip.height() - 20), kWhite);
  // Measure 2's bar is orange and lower; measure 3 (empty) has none.
  const double begin = chart.StartSeconds(1);
  const double length = chart.StartSeconds(6) - begin;
  const int two = static_cast<int>((chart.StartSeconds(2) - begin) / length * 200) + 1;
  const int three = static_cast<int>((chart.StartSeconds(3) - begin) / length * 200) + 1;
  EXPECT_EQ(strip.pixel(two, strip.height() - 1), qRgb(255, 140, 0));
  EXPECT_NE(strip.pixel(two, strip.height() - 40), qRgb(255, 140, 0));
  EXPECT_EQ(strip.pixel(three, strip.height() - 1), qRgb(20, 20, 28));
}

}  // namespace
}  // namespace quillforge
