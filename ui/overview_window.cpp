// The overview window: the overview's painter on a widget, measures drawn only where the
// document says they changed.
#include "ui/overview_window.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>

#include "overview/measure_steps.h"
#include "overview/overview_painter.h"

namespace quillforge {
namespace {

using overview_layout::Box;

// At first the window shows about four columns of sixteen measures.
constexpr QSize kDefaultSize(360, 608);
constexpr int kWheelStep = 120;  // one notch of a wheel

// Measures past kMostOverviewMeasures are not kept in chart_, which is why measure numbers from
// outside are checked with Holds before use.
std::int32_t ShownCount(ChartDocument& document) {
  return std::min(MeasureCount(document.chart()), kMostOverviewMeasures);
}

}  // namespace

OverviewWindow::OverviewWindow(QWidget* owner, std::function<void(std::int32_t)> show_measure)
    : SideWindow(owner, kOverviewTitle, QStringLiteral("overview"), kDefaultSize),
      show_measure_(std::move(show_measure)) {
  // Qt no longer clears the widget before painting, so paintEvent must fill the whole dirty area
  // itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMinimumSize(overview_layout::kColumnPitch,
                 (overview_layout::kStripHeight + overview_layout::kStripGap +
                  overview_layout::kMeasurePitch));
}

overview_layout::Placement OverviewWindow::Placement() const {
  using namespace overview_layout;
  const int room = height() - kStripHeight - kStripGap;
  // Columns are as tall as the window allows: room 100 with a pitch of 30 would give 3 measures
  // each. A change of height therefore moves measures to other columns. At least one per column
  // keeps the divisions by this count valid.
  return {.first = 1, .per_column = std::max(1, room / kMeasurePitch), .scale = 1};
}

int OverviewWindow::ColumnsInSight() const {
  return std::max(1, width() / overview_layout::kColumnPitch);
}

QRect OverviewWindow::StripRect() const {
  return QRect(0, 0, width(), overview_layout::kStripHeight);
}

// Converts chart coordinates to window coordinates by taking off the scrolled columns. The result
// is empty for a measure not held or out of sight, and UpdateMeasure and paintEvent use that to
// skip it.
QRect OverviewWindow::MeasureRect(std::int32_t measure_no) const {
  if (!chart_.Holds(measure_no)) return {};
  const overview_layout::Placement placement = Placement();
  const Box column = placement.ColumnBox(measure_no);
  const Box box = placement.MeasureBox(measure_no);
  const int shift = first_column_ * overview_layout::kColumnPitch;
  // The frame reaches one pixel around the lanes; a number or a mark's text a little above.
  const QRect rect(column.left - shift, box.top - overview_layout::kTextHeight / 2 - 1,
                   column.width, box.height + overview_layout::kTextHeight + 2);
  return rect.intersected(this->rect());
}

void OverviewWindow::Reset(ChartDocument& document, const SongTiming* timing) {
  chart_ = ChartOverview(1, MeasureRows(document.chart(), 1, ShownCount(document)), timing);
  // Must precede FollowFramed, which scrolls to the framed measure.
  chart_.framed = document.shown_measure().measure_no;
  FollowFramed();
  update();
}

void OverviewWindow::Follow(ChartDocument& document, const DocumentChanges& changes) {
  const std::int32_t count = ShownCount(document);
  if (changes.every_measure) chart_.SetAllRows(MeasureRows(document.chart(), 1, count));
  // The peak is taken before the named measures are read, to be compared with the one after. Rows
  // replaced through every_measure are already in it, but that case repaints the whole window at
  // the end.
  const ChartOverview::Densest peak = chart_.DensestOf(chart_.first(), chart_.last());
  const bool resized = count != chart_.count();
  if (resized) chart_.Resize(count);
  for (const std::int32_t measure_no : changes.measures) {
    if (!chart_.Holds(measure_no)) continue;
    chart_.SetRows(measure_no, PackSteps(document.StepsOfMeasure(measure_no)));
    UpdateMeasure(measure_no);
  }
  const ChartOverview::Densest after = chart_.DensestOf(chart_.first(), chart_.last());
  // The bars stand against the densest measure, and the song's length against the strip.
  if (resized || after.measure_no != peak.measure_no || after.rate != peak.rate) {
    update(StripRect());
  }
  const std::int32_t shown = document.shown_measure().measure_no;
  if (chart_.framed != shown) {
    // Both the old and the new measure are repainted, or the old one would keep its frame on
    // screen.
    if (chart_.framed) UpdateMeasure(*chart_.framed);
    chart_.framed = shown;
    UpdateMeasure(shown);
    FollowFramed();
  }
  if (changes.every_measure) update();
}

void OverviewWindow::SetTiming(const SongTiming* timing) {
  chart_.SetTiming(timing);
  update();
}

void OverviewWindow::SetHeard(std::optional<std::int32_t> measure_no, int row) {
  // Without a measure the row has no meaning, so a differing row alone causes no repaint then.
  if (chart_.heard_measure == measure_no && (!measure_no || chart_.heard_row == row)) return;
  if (chart_.heard_measure) UpdateMeasure(*chart_.heard_measure);
  chart_.heard_measure = measure_no;
  chart_.heard_row = row;
  if (measure_no) UpdateMeasure(*measure_no);
}

void OverviewWindow::UpdateMeasure(std::int32_t measure_no) {
  const QRect rect = MeasureRect(measure_no);
  if (!rect.isEmpty()) update(rect);
  const auto [first, last] = StripColumnsOf(chart_, measure_no, width());
  // Both strip columns are inclusive: 10 to 12 is 3 pixels wide. First greater than last means the
  // measure has no columns to repaint.
  if (first <= last) update(QRect(first, 0, last - first + 1, overview_layout::kStripHeight));
}

// Scrolls no further than needed. With columns 0 to 3 in sight, a measure in column 5 scrolls to 5
// - 4 + 1 = 2, showing 2 to 5; a column already in sight moves nothing.
void OverviewWindow::FollowFramed() {
  if (!chart_.framed || !chart_.Holds(*chart_.framed)) return;
  const int column = Placement().ColumnOf(*chart_.framed);
  if (column < first_column_) ScrollTo(column);
  if (column >= first_column_ + ColumnsInSight()) ScrollTo(column - ColumnsInSight() + 1);
}

void OverviewWindow::ScrollTo(int column) {
  const int last_column = chart_.count() > 0 ? Placement().ColumnOf(chart_.last()) : 0;
  // The last column stops at the right edge: with last column 9 and 4 in sight, the furthest first
  // column is 6. A chart that fits stays at 0.
  column = std::clamp(column, 0, std::max(0, last_column - ColumnsInSight() + 1));
  if (column == first_column_) return;
  first_column_ = column;
  update();
}

void OverviewWindow::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  const QRect dirty = event->rect();
  painter.fillRect(dirty, QColor(overview_colours::kBackground));
  // Painted before the clip and the translation below, because the strip spans the window and does
  // not scroll.
  PaintStrip(painter, chart_, StripRect(), 1, dirty);
  if (chart_.count() == 0) return;
  const overview_layout::Placement placement = Placement();
  const int pitch = overview_layout::kColumnPitch;
  const int shift = first_column_ * pitch;
  // Set before translate, so it is in window coordinates; it keeps numbers and marks of the top
  // measures off the strip.
  painter.setClipRect(QRect(0, overview_layout::kStripHeight, width(), height()).intersected(dirty));
  painter.translate(-shift, 0);
  const int first_column = (dirty.left() + shift) / pitch;
  const int last_column = (dirty.right() + shift) / pitch;
  for (int column = first_column; column <= last_column; ++column) {
    // Measures count from 1: with 16 a column, column 2 starts at 2 * 16 + 1 = 33 and ends at 48.
    // The 64-bit arithmetic keeps the product from overflowing.
    const std::int64_t top = std::int64_t{column} * placement.per_column + 1;
    for (std::int64_t n = top; n < top + placement.per_column && n <= chart_.last(); ++n) {
      const auto measure_no = static_cast<std::int32_t>(n);
      if (MeasureRect(measure_no).intersects(dirty)) PaintMeasure(painter, chart_, placement, measure_no);
    }
  }
}

void OverviewWindow::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const QPoint at = event->position().toPoint();
  // Adds back the scrolled width that MeasureRect takes off, so a click finds the measure drawn
  // there. Holds then rejects places past the chart's end.
  const std::optional<std::int32_t> measure_no = Placement().MeasureAt(
      at.x() + first_column_ * overview_layout::kColumnPitch, at.y());
  if (measure_no && chart_.Holds(*measure_no)) show_measure_(*measure_no);
}

void OverviewWindow::wheelEvent(QWheelEvent* event) {
  const QPoint delta = event->angleDelta();
  // Turning the wheel down or right moves towards later measures: a vertical delta of -240 gives 2
  // columns. A delta under one notch divides to 0 and scrolls nothing.
  const int notches = (delta.y() != 0 ? -delta.y() : -delta.x()) / kWheelStep;
  if (notches != 0) ScrollTo(first_column_ + notches);
  event->accept();
}

void OverviewWindow::resizeEvent(QResizeEvent* event) {
  SideWindow::resizeEvent(event);
  // A new height regroups the measures and a new width changes the columns in sight, so the framed
  // measure may have to be scrolled back into view.
  FollowFramed();
  update();
}

}  // namespace quillforge
