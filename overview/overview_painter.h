// Painting the overview: the density strip and each measure, on a widget or into a picture,
// with or without a display.
#pragma once

#include <QImage>
#include <QPainter>
#include <QRect>
#include <QRgb>
#include <cstdint>

#include "overview/chart_overview.h"
#include "overview/overview_layout.h"

namespace quillforge {

// The genre's colours of a row's arrows: quarter rows red, eighth rows blue, sixteenth rows
// yellow.
QRgb ArrowColour(int row);

namespace overview_colours {
inline constexpr QRgb kBackground = qRgb(0, 0, 0);
inline constexpr QRgb kMeasure = qRgb(48, 0, 16);
inline constexpr QRgb kBeatLine = qRgb(100, 24, 48);
inline constexpr QRgb kFrame = qRgb(255, 255, 255);
inline constexpr QRgb kHeardRow = qRgb(0, 110, 110);
inline constexpr QRgb kText = qRgb(255, 255, 255);
inline constexpr QRgb kTempo = qRgb(0, 230, 0);
inline constexpr QRgb kStop = qRgb(255, 0, 255);
inline constexpr QRgb kStripBackground = qRgb(20, 20, 28);
inline constexpr QRgb kBar = qRgb(255, 140, 0);
inline constexpr QRgb kPeak = qRgb(255, 255, 255);
}  // namespace overview_colours

// One measure where the placement puts it: its lanes, beat lines, the row heard, its arrows, its
// frame while it is on show, its number every 4 measures, and its tempo changes and stops.
void PaintMeasure(QPainter& painter, const ChartOverview& chart,
                  const overview_layout::Placement& placement, std::int32_t measure_no);

// The density strip in the box: one bar a measure, as wide as the measure lasts in the song
// (measures sharing a pixel show the densest), as high as its steps per second against the
// densest measure, whose bar is white and whose value and number stand over the strip.
// Without the song's timing it says so. Only what lies in dirty is worked out.
void PaintStrip(QPainter& painter, const ChartOverview& chart, const QRect& box, int scale,
                const QRect& dirty);
void PaintStrip(QPainter& painter, const ChartOverview& chart, const QRect& box, int scale);
// The strip's pixel columns (box-relative, first and last) that show the measure.
std::pair<int, int> StripColumnsOf(const ChartOverview& chart, std::int32_t measure_no,
                                   int width);

// The whole picture of the chart's measures in that many columns.
QImage RenderOverview(const ChartOverview& chart, const overview_layout::Placement& placement,
                      int columns);

}  // namespace quillforge
