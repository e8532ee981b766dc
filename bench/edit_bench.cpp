// A step key through the document with a long chart and a long history, against the same key
// on the smallest chart; and what the history keeps for each step change.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <memory>

#include "bench/long_chart.h"
#include "bench/ratio_reporter.h"
#include "document/chart_document.h"
#include "tests/support/press_key.h"

namespace quillforge::bench {
namespace {

constexpr int kMiddle = kLongChart / 2;

// A document whose chart got `measures` commits of full measures: as many changes of history.
struct Editor {
  ChartDocument document;
  explicit Editor(int measures) {
    const PackedSteps full = PackSteps(FullMeasure().steps);
    for (int i = 1; i <= measures; ++i) document.Apply(CommitEdit{full, i, kFirstRow});
  }
};

// Keypad 4 and 6 in turn: every press changes the row under the cursor (a single arrow joins the
// other, a pair gives way to the single), so every press is a change of the history.
void PressSteps(benchmark::State& state, ChartDocument& document) {
  bool left = false;
  for (auto _ : state) {
    left = !left;
    testing::PressKey(document, left ? Key::kKeypad4 : Key::kKeypad6);
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_StepKeyInProgress(benchmark::State& state) {
  auto editor = std::make_unique<Editor>(static_cast<int>(state.range(0)));
  PressSteps(state, editor->document);
}
BENCHMARK(BM_StepKeyInProgress)->Arg(0)->Arg(kLongChart);

// On a committed measure that a key has already revised: measure 1 of a one-measure chart, or
// the middle of the long chart.
void BM_StepKeyRevised(benchmark::State& state) {
  auto editor = std::make_unique<Editor>(static_cast<int>(state.range(0)));
  editor->document.Show(state.range(0) == 1 ? 1 : kMiddle);
  testing::PressKey(editor->document, Key::kKeypad8);
  PressSteps(state, editor->document);
}
BENCHMARK(BM_StepKeyRevised)->Arg(1)->Arg(kLongChart);

// The heap the history takes for 100,000 step changes on the measure in progress.
void BM_HistoryBytesPerStepChange(benchmark::State& state) {
  constexpr int kChanges = 100'000;
  for (auto _ : state) {
    ChartDocument document;
    const std::size_t before = mallinfo2().uordblks;
    bool left = false;
    for (int i = 0; i < kChanges; ++i) {
      left = !left;
      testing::PressKey(document, left ? Key::kKeypad4 : Key::kKeypad6);
    }
    const std::size_t after = mallinfo2().uordblks;
    if (document.history().size() != kChanges) state.SkipWithError("a press was no change");
    state.counters["bytes_per_change"] =
        static_cast<double>(after - before) / static_cast<double>(kChanges);
  }
}
BENCHMARK(BM_HistoryBytesPerStepChange)->Iterations(1)->Unit(benchmark::kMillisecond);

const int kInProgressRatio =
    AddRatio({"BM_StepKeyInProgress/100000", "BM_StepKeyInProgress/0", 1.1});
const int kRevisedRatio = AddRatio({"BM_StepKeyRevised/100000", "BM_StepKeyRevised/1", 1.1});

}  // namespace
}  // namespace quillforge::bench
