// One frame: DrawFrame for an empty measure, a full one and the credits, against a frame copy.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "bench/ratio_reporter.h"
#include "geometry/layout.h"
#include "ui/quillforge_main.h"
#include "ui/window_definition.h"

namespace quillforge::bench {
namespace {

constexpr std::size_t kFrameBytes =
    std::size_t{layout::kClientWidth} * layout::kClientHeight * sizeof(std::uint32_t);

// The physical floor: the 240 x 238 frame's bytes copied once.
void BM_FrameCopy(benchmark::State& state) {
  std::vector<std::uint32_t> from(kFrameBytes / 4, 0x336699), to(kFrameBytes / 4);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), kFrameBytes);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kFrameBytes);
}
BENCHMARK(BM_FrameCopy);

// A window of its own with the measure that `prepare` sets up, and the credits where asked.
class FrameFixture {
 public:
  explicit FrameFixture(void (*prepare)(MeasureBuffer&), bool credits = false) {
    static const bool settings = (ApplyApplicationSettings(), true);
    (void)settings;
    window_ = std::make_unique<Tfrm_main>();
    JournalState state;
    prepare(state.chart.measure);
    window_->document().Restore(state);
    window_->ShowCredits(credits);
  }
  Tfrm_main& window() { return *window_; }

 private:
  std::unique_ptr<Tfrm_main> window_;
};

void EmptyMeasure(MeasureBuffer&) {}

// Two arrows on every row: the most a measure can hold.
void FullMeasure(MeasureBuffer& measure) {
  const StepMask pairs[] = {kLeft + kDown, kUp + kRight, kLeft + kRight, kDown + kUp};
  for (int row = 1; row <= 16; ++row) measure.steps[row - 1] = pairs[row % 4];
  measure.cursor_row = 9;
  measure.measure_no = 123;
}

void BM_DrawFrame(benchmark::State& state, void (*prepare)(MeasureBuffer&), bool credits) {
  FrameFixture fixture(prepare, credits);
  for (auto _ : state) fixture.window().DrawFrame();
}
BENCHMARK_CAPTURE(BM_DrawFrame, empty, &EmptyMeasure, false);
BENCHMARK_CAPTURE(BM_DrawFrame, full, &FullMeasure, false);
BENCHMARK_CAPTURE(BM_DrawFrame, credits, &EmptyMeasure, true);

// The label alone: the cell filled and the glyphs, kept since the first frame, blended over it.
void BM_LabelText(benchmark::State& state) {
  FrameFixture fixture(&EmptyMeasure);
  platform::Canvas& window = fixture.window().WindowCanvas();
  const QPoint at(layout::kMeasureLabel.x, layout::kMeasureLabel.y);
  for (auto _ : state) window.TextOut(at, QStringLiteral("mes.") + QString::number(123));
}
BENCHMARK(BM_LabelText);

const int kEmptyRatio = AddRatio({"BM_DrawFrame/empty", "BM_FrameCopy", 0});
const int kFullRatio = AddRatio({"BM_DrawFrame/full", "BM_FrameCopy", 3.0});
const int kCreditsRatio = AddRatio({"BM_DrawFrame/credits", "BM_FrameCopy", 0});
const int kLabelRatio = AddRatio({"BM_LabelText", "BM_FrameCopy", 0});

// One key through the window's event path: press and release of keypad 8 on a shown window,
// ending with the frame on the window's surface, on a chart of `state.range(0)` measures.
void BM_KeyRelease(benchmark::State& state) {
  FrameFixture fixture(&EmptyMeasure);
  Tfrm_main& window = fixture.window();
  // The chart opened as a file of that many empty measures and the measure in progress.
  ChartLines lines;
  MeasureBuffer empty;
  for (; empty.measure_no <= state.range(0) + 1; ++empty.measure_no) AddMeasureLine(empty, lines);
  window.document().ReplaceChart(std::move(lines), "");
  window.show();
  QApplication::processEvents();
  QKeyEvent press(QEvent::KeyPress, Qt::Key_8, Qt::KeypadModifier, 80, 0, 0, "8");
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_8, Qt::KeypadModifier, 80, 0, 0, "8");
  for (auto _ : state) {
    QApplication::sendEvent(&window, &press);
    QApplication::sendEvent(&window, &release);
  }
}
BENCHMARK(BM_KeyRelease)->Arg(0)->Arg(100'000);

const int kKeyRatio = AddRatio({"BM_KeyRelease/100000", "BM_KeyRelease/0", 0});

}  // namespace
}  // namespace quillforge::bench
