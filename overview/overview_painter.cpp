// The overview's picture through QPainter: rectangles and short texts only, so it looks the same
// on the window and in a file.
#include "overview/overview_painter.h"

#include <QFont>
#include <QString>
#include <algorithm>
#include <cmath>

#include "model/step_mask.h"

namespace quillforge {
namespace {

using namespace overview_layout;
namespace colours = overview_colours;

// Draws the chart either whole into an image or piece by piece through a painter the caller
// supplies. RenderOverview fills the background, then paints the strip and each measure in turn.
// PaintMeasure works in layers, so what is drawn later covers what came before. PaintStrip gives
// each pixel column the densest measure sounding in its span of time, and StripColumnsOf uses the
// same StripScale, so a measure's columns agree with the bars. Nothing is kept between calls: what
// is drawn follows from the ChartOverview, the placement and the scale.
QFont TextFont(int scale) {
  QFont font(QStringLiteral("IPAPGothic"));
  font.setPixelSize(kTextHeight * scale);
  return font;
}

// A number as short as it reads: "150", "87.5", "0.25".
QString Short(double value) {
  // Six significant digits without trailing zeros: 173.33333 reads "173.333".
  return QString::number(value, 'g', 6);
}

QString MarkText(const TimingMark& mark) {
  return mark.kind == TimingMark::Kind::kTempo ? Short(mark.value)
                                               : Short(mark.value) + QStringLiteral("秒");
}

}  // namespace

// The quarter-note test must come first, because those rows are odd too: row 5 is red, row 3 blue,
// row 2 yellow.
QRgb ArrowColour(int row) {
  if (IsQuarterNoteRow(row)) return qRgb(255, 40, 40);
  if (IsEighthNoteRow(row)) return qRgb(40, 110, 255);
  return qRgb(255, 220, 0);
}

void PaintMeasure(QPainter& painter, const ChartOverview& chart, const Placement& placement,
                  std::int32_t measure_no) {
  if (!chart.Holds(measure_no)) return;
  const int s = placement.scale;
  const Box box = placement.MeasureBox(measure_no);
  const QRect lanes(box.left, box.top, box.width, box.height);
  painter.fillRect(lanes, QColor(colours::kMeasure));
  // Lines at rows 5, 9 and 13, where the second to fourth beats begin. At scale 2, row 5 starts 16
  // pixels below the top of the box.
  for (int row = 5; row <= kRowsPerMeasure; row += 4) {
    painter.fillRect(box.left, box.top + (row - 1) * kRowHeight * s, box.width, s,
                     QColor(colours::kBeatLine));
  }
  // Painted before the arrows, so that they stay visible on the heard row. An unset heard_measure
  // equals no number.
  if (chart.heard_measure == measure_no) {
    painter.fillRect(box.left, box.top + (chart.heard_row - 1) * kRowHeight * s, box.width,
                     kRowHeight * s, QColor(colours::kHeardRow));
  }
  // The lowest four bits are the first row; each shift brings the next row down to them.
  PackedSteps steps = chart.rows(measure_no);
  for (int row = kFirstRow; row <= kLastRow; ++row, steps >>= 4) {
    for (int lane = 0; lane < kLanes; ++lane) {
      if ((steps & (PackedSteps{1} << lane)) == 0) continue;
      // One unit narrower than the lane, which leaves a gap between arrows side by side.
      painter.fillRect(box.left + lane * kLaneWidth * s, box.top + (row - 1) * kRowHeight * s,
                       (kLaneWidth - 1) * s, kRowHeight * s, QColor(ArrowColour(row)));
    }
  }
  if (chart.framed == measure_no) {
    painter.setPen(QPen(QColor(colours::kFrame), s, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(Qt::NoBrush);
    // The pen is s wide and centred on the rectangle's edge, so half a pen of offset puts the
    // whole stroke just outside the lanes, where it covers no arrow.
    const double half = s / 2.0;
    painter.drawRect(QRectF(box.left - s + half, box.top - s + half, box.width + s, box.height + s));
  }
  // Counted from measure 1, not from the first one shown: 1, 5, 9 and so on.
  const bool numbered = (measure_no - 1) % kNumberEvery == 0;
  const auto [first_mark, end_mark] = chart.MarksOf(measure_no);
  if (!numbered && first_mark == end_mark) return;
  painter.setFont(TextFont(s));
  if (numbered) {
    painter.setPen(QColor(colours::kText));
    painter.drawText(QRect(box.left - kNumberWidth * s, box.top, (kNumberWidth - 2) * s,
                           kTextHeight * s + 2 * s),
                     Qt::AlignRight | Qt::AlignTop, QString::number(measure_no));
  }
  for (std::size_t i = first_mark; i < end_mark; ++i) {
    const TimingMark& mark = chart.marks()[i];
    const QColor colour(mark.kind == TimingMark::Kind::kTempo ? colours::kTempo : colours::kStop);
    // mark.row counts from 0, so nothing is subtracted as for the step rows. Row 15.9 at scale 1
    // rounds to 32, the box's lower edge; the minimum below moves the line back to 31, inside the
    // box.
    const int y = box.top + static_cast<int>(std::lround(mark.row * kRowHeight * s));
    painter.fillRect(box.left, std::min(y, box.top + box.height - s), box.width + 2 * s, s, colour);
    painter.setPen(colour);
    painter.drawText(QRect(box.left + box.width + 3 * s, y - kTextHeight * s / 2,
                           (kMarkWidth - 3) * s, kTextHeight * s + 2 * s),
                     Qt::AlignLeft | Qt::AlignTop, MarkText(mark));
  }
}

namespace {

// Where the song's seconds fall on a strip width pixels wide.
struct StripScale {
  double begin = 0;
  double length = 0;
  int width = 0;
  // length is computed from begin, so begin must stay declared before it.
  explicit StripScale(const ChartOverview& chart, int strip_width)
      : begin(chart.StartSeconds(chart.first())),
        length(chart.StartSeconds(chart.last() + 1) - begin),
        width(strip_width) {}
  // The end of the song would fall on column width, one too far, and is clamped to the last one. A
  // chart without length gives column 0, which avoids dividing by zero.
  int ColumnOf(double seconds) const {
    if (!(length > 0)) return 0;
    return std::clamp(static_cast<int>(std::floor((seconds - begin) / length * width)), 0,
                      std::max(width - 1, 0));
  }
};

}  // namespace

// Both columns are inclusive, and the second is where the next measure starts. On 100 pixels for
// 200 seconds, a measure from second 10 to 12 gives 5 and 6. A measure not held gives {0, -1}, an
// empty range.
std::pair<int, int> StripColumnsOf(const ChartOverview& chart, std::int32_t measure_no,
                                   int width) {
  if (!chart.Holds(measure_no)) return {0, -1};
  const StripScale scale(chart, width);
  return {scale.ColumnOf(chart.StartSeconds(measure_no)),
          scale.ColumnOf(chart.StartSeconds(measure_no + 1))};
}

void PaintStrip(QPainter& painter, const ChartOverview& chart, const QRect& box, int scale) {
  PaintStrip(painter, chart, box, scale, box);
}

// dirty only limits which columns are painted. Positions and heights still follow from the whole
// box and the whole chart's peak, so a partial repaint matches a full one.
void PaintStrip(QPainter& painter, const ChartOverview& chart, const QRect& box, int scale,
                const QRect& dirty) {
  const QRect part = box.intersected(dirty);
  if (part.isEmpty()) return;
  painter.fillRect(part, QColor(colours::kStripBackground));
  painter.setFont(TextFont(scale));
  // Kept free at the top for the text, so that even the highest bar ends below it.
  const int text_room = (kTextHeight + 2) * scale;
  if (!chart.timed()) {
    painter.setPen(QColor(colours::kText));
    painter.drawText(box.adjusted(2 * scale, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("密度: 曲の時間がわかりません"));
    return;
  }
  if (chart.count() == 0 || box.width() <= 0) return;
  const ChartOverview::Densest peak = chart.DensestOf(chart.first(), chart.last());
  const StripScale strip(chart, box.width());
  const double begin = strip.begin;
  const double length = strip.length;
  const int bar_room = box.height() - text_room;
  int peak_x = -1;
  if (peak.rate > 0 && length > 0) {
    peak_x = strip.ColumnOf(chart.StartSeconds(peak.measure_no));
    for (int x = part.left() - box.left(); x <= part.right() - box.left(); ++x) {
      const double from = begin + length * x / box.width();
      const double to = begin + length * (x + 1) / box.width();
      const std::int32_t first = chart.MeasureAtSeconds(from);
      // Stops just short of the column's end, so a measure starting exactly there counts only for
      // the next column.
      const std::int32_t last =
          std::max(first, chart.MeasureAtSeconds(std::nextafter(to, from)));
      const ChartOverview::Densest densest = chart.DensestOf(first, last);
      // Rounded up, so that a low density still shows one pixel. With a peak of 10 and 29 pixels
      // of room, a rate of 2.5 gives 7.25, drawn as 8.
      const int height = static_cast<int>(std::ceil(densest.rate / peak.rate * bar_room));
      if (height <= 0) continue;
      const bool is_peak = densest.measure_no == peak.measure_no;
      painter.fillRect(box.left() + x, box.bottom() + 1 - height, 1, height,
                       QColor(is_peak ? colours::kPeak : colours::kBar));
    }
  }
  painter.setPen(QColor(colours::kText));
  const QString text = QStringLiteral("最大 %1/秒 (%2 小節)")
                           .arg(QString::number(peak.rate, 'f', 1))
                           .arg(peak.measure_no);
  const int text_width = painter.fontMetrics().horizontalAdvance(text);
  // Centred over the peak but kept inside the box. The inner maximum keeps the upper bound from
  // falling below 0 when the text is wider than the box.
  const int text_x = std::clamp(peak_x - text_width / 2, 0, std::max(0, box.width() - text_width));
  const QRect text_box(box.left() + text_x, box.top(), text_width + scale, text_room);
  if (text_box.intersects(part)) {
    painter.drawText(text_box, Qt::AlignLeft | Qt::AlignVCenter, text);
  }
}

// columns must be enough for the chart at per_column measures each, or the last ones fall outside
// the picture: 20 measures at 16 a column need 2.
QImage RenderOverview(const ChartOverview& chart, const Placement& placement, int columns) {
  const auto width = static_cast<int>(placement.Width(columns));
  QImage picture(width, placement.Height(), QImage::Format_RGB32);
  // A new QImage holds uninitialised pixels, and the gaps between measures are painted by nothing
  // else.
  picture.fill(QColor(colours::kBackground));
  QPainter painter(&picture);
  PaintStrip(painter, chart, QRect(0, 0, width, kStripHeight * placement.scale), placement.scale);
  for (std::int32_t n = chart.first(); n <= chart.last(); ++n) {
    PaintMeasure(painter, chart, placement, n);
  }
  return picture;
}

}  // namespace quillforge
