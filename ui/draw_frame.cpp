// Composing a frame: background, then the arrows or the credits, then the cursor line and the
// measure label on the window itself.
#include <QString>

#include "geometry/layout.h"
#include "sound/play_speed.h"
#include "ui/quillforge_main.h"

namespace quillforge {
namespace {

constexpr QRgb kRed = qRgb(255, 0, 0);
constexpr QRgb kBlack = qRgb(0, 0, 0);
// The label of a committed measure on show: navy, where the measure in progress has black.
constexpr QRgb kNavy = qRgb(0, 0, 128);

QRect ToQRect(const layout::Rect& r) {
  return QRect(r.left, r.top, r.width(), r.height());
}
QPoint ToQPoint(const layout::Point& p) {
  return QPoint(p.x, p.y);
}

// Every arrow of a row is drawn, three and four too (an imported chart has them); a mask
// beyond the four arrows draws nothing.
bool DrawsArrows(StepMask mask) {
  return static_cast<unsigned>(mask) <= 0xFu;
}

}  // namespace

void Tfrm_main::DrawStepMask(int row, StepMask mask) {
  if (!DrawsArrows(mask)) return;
  for (int arrow = 0; arrow < layout::kArrowCount; ++arrow) {
    if ((mask & (1 << arrow)) == 0) continue;
    iml_arrows.Draw(bmp_frame.canvas(), arrow,
                    QPoint(layout::kArrowColumnX[arrow], layout::RowTop(row)));
  }
}

void Tfrm_main::DrawFrame() {
  const MeasureBuffer& measure = document_.shown_measure();
  platform::Canvas& frame = bmp_frame.canvas();
  platform::Canvas& window = WindowCanvas();
  const QPoint origin = ToQPoint(layout::kFrameOrigin);

  frame.Draw(origin, img_main.image());
  if (credits_shown_) {
    frame.CopyRect(ToQRect(layout::kCreditsDestination), img_about.image(),
                   ToQRect(layout::kCreditsSource));
    window.Draw(origin, bmp_frame.image());
  } else {
    for (int row = kFirstRow; row <= kLastRow; ++row) DrawStepMask(row, measure.step(row));
    // Row 16's arrows reach below the grid; the strip puts its lower border back.
    frame.CopyRect(ToQRect(layout::kBottomStrip), img_main.image(), ToQRect(layout::kBottomStrip));
    window.Draw(origin, bmp_frame.image());
    window.FillRect(ToQRect(layout::CursorLine(ShownCursorRow())));
  }

  window.SetBrushColor(document_.ShowsCommittedMeasure() ? kNavy : kBlack);
  window.TextOut(ToQPoint(layout::kMeasureLabel), LabelText());
  window.SetBrushColor(kRed);
}

QString Tfrm_main::LabelText() const {
  if (!nudged_value_.isEmpty()) return nudged_value_;
  const QString measure_no = QString::number(document_.shown_measure().measure_no);
  // A slower play says so after the measure's number, in the room "mes." takes otherwise, so that
  // the label still fits the window up to measure 99999.
  if (player_.speed() != kFullSpeedPercent) {
    return measure_no + QStringLiteral(" ") + QString::number(player_.speed()) +
           QStringLiteral("%");
  }
  return QStringLiteral("mes.") + measure_no;
}

}  // namespace quillforge
