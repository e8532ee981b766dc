// The overview "譜面の全体": the whole chart beside the editor, in columns of measures under its
// density strip, following every change of the document and never taking the keyboard.
#pragma once

#include <QRect>
#include <cstdint>
#include <functional>
#include <optional>

#include "document/chart_document.h"
#include "overview/chart_overview.h"
#include "overview/overview_layout.h"
#include "platform/side_window.h"
#include "sound/song_timing.h"

namespace quillforge {

inline const QString kOverviewTitle = QStringLiteral("譜面の全体");

class OverviewWindow : public platform::SideWindow {
 public:
  // show_measure runs for a click on a measure, with its number.
  OverviewWindow(QWidget* owner, std::function<void(std::int32_t)> show_measure);

  // The whole chart taken afresh: its measures, its song's timing (playable; none while it is
  // not known) and the measure on show.
  void Reset(ChartDocument& document, const SongTiming* timing);
  // What changed, as the document told it: only the measures it names are read and drawn again.
  void Follow(ChartDocument& document, const DocumentChanges& changes);
  // Another song (its timing playable; none while it is not known).
  void SetTiming(const SongTiming* timing);
  // The row heard while the measure on show plays; none when nothing plays.
  void SetHeard(std::optional<std::int32_t> measure_no, int row);

  const ChartOverview& chart() const { return chart_; }
  // Where the measure is drawn in the window, its number and marks included; empty when it
  // is scrolled out of sight.
  QRect MeasureRect(std::int32_t measure_no) const;
  // The first column in sight.
  int first_column() const { return first_column_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  overview_layout::Placement Placement() const;
  int ColumnsInSight() const;
  QRect StripRect() const;
  void UpdateMeasure(std::int32_t measure_no);
  // The framed measure's column comes into sight.
  void FollowFramed();
  void ScrollTo(int column);

  std::function<void(std::int32_t)> show_measure_;
  ChartOverview chart_;
  int first_column_ = 0;
};

}  // namespace quillforge
