// The overview: the picture of a 10,000-measure chart against filling a picture of its size, and
// a key on a 100,000-measure chart with the overview open against the same key with it closed.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <memory>

#include "bench/long_chart.h"
#include "bench/ratio_reporter.h"
#include "overview/measure_steps.h"
#include "overview/overview_painter.h"
#include "ui/quillforge_main.h"
#include "ui/window_definition.h"

namespace quillforge::bench {
namespace {

constexpr std::int32_t kRenderedMeasures = 10'000;

overview_layout::Placement RenderPlacement() {
  return {.first = 1, .per_column = overview_layout::MeasuresPerColumnFor(kRenderedMeasures)};
}
int RenderColumns() {
  const int per_column = RenderPlacement().per_column;
  return (kRenderedMeasures + per_column - 1) / per_column;
}

// The floor: every pixel of a picture of the same size written once.
void BM_OverviewPictureFill(benchmark::State& state) {
  const overview_layout::Placement placement = RenderPlacement();
  QImage picture(static_cast<int>(placement.Width(RenderColumns())), placement.Height(),
                 QImage::Format_RGB32);
  for (auto _ : state) {
    picture.fill(Qt::black);
    benchmark::DoNotOptimize(picture.bits());
  }
}
BENCHMARK(BM_OverviewPictureFill)->Unit(benchmark::kMillisecond);

// What "quillforge render" does after reading the chart: the measures and their places in the
// song, then the whole picture.
void BM_RenderOverview(benchmark::State& state) {
  Chart chart = LongChart();
  const SongTiming timing{.offset = 0, .bpms = {{0, 150}, {400, 180}}, .stops = {{800, 0.5}}};
  for (auto _ : state) {
    const ChartOverview overview(1, MeasureRows(chart, 1, kRenderedMeasures), &timing);
    const QImage picture = RenderOverview(overview, RenderPlacement(), RenderColumns());
    benchmark::DoNotOptimize(picture.constBits());
  }
}
BENCHMARK(BM_RenderOverview)->Unit(benchmark::kMillisecond);

const int kRenderRatio = AddRatio({"BM_RenderOverview", "BM_OverviewPictureFill", 0});

// Keypad 8 on the measure in progress of a 100,000-measure chart, shown, through the window's
// event path, every paint it asks for done; range(0) is 1 with the overview open.
void BM_KeyWithOverview(benchmark::State& state) {
  static const bool settings = (ApplyApplicationSettings(), true);
  (void)settings;
  auto window = std::make_unique<Tfrm_main>();
  window->document().ReplaceChart([] {
    Chart chart = LongChart();
    chart.chart_lines.push_back("#100001:0000");
    return chart.chart_lines;
  }(), "");
  window->show();
  if (state.range(0) == 1) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_G, Qt::ControlModifier, 42, 0, 0, "g");
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_G, Qt::ControlModifier, 42, 0, 0, "g");
    QApplication::sendEvent(window.get(), &press);
    QApplication::sendEvent(window.get(), &release);
    if (window->overview() == nullptr || !window->overview()->isVisible()) {
      state.SkipWithError("the overview did not open");
      return;
    }
  }
  QApplication::processEvents();
  QKeyEvent press(QEvent::KeyPress, Qt::Key_8, Qt::KeypadModifier, 80, 0, 0, "8");
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_8, Qt::KeypadModifier, 80, 0, 0, "8");
  for (auto _ : state) {
    QApplication::sendEvent(window.get(), &press);
    QApplication::sendEvent(window.get(), &release);
    QApplication::processEvents();
  }
}
BENCHMARK(BM_KeyWithOverview)->Arg(0)->Arg(1);

const int kOverviewKeyRatio = AddRatio({"BM_KeyWithOverview/1", "BM_KeyWithOverview/0", 1.2});

}  // namespace
}  // namespace quillforge::bench
