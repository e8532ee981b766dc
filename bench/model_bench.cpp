// Encoding a measure, Enter through the document, and the save of a long chart through the
// document against writing the same bytes.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/long_chart.h"
#include "bench/ratio_reporter.h"
#include "document/chart_document.h"

namespace quillforge::bench {
namespace {

void BM_AddMeasureLine(benchmark::State& state) {
  const MeasureBuffer measure = FullMeasure();
  ChartLines lines;
  lines.reserve(1 << 20);
  for (auto _ : state) {
    AddMeasureLine(measure, lines);
    if (lines.size() == lines.capacity()) lines.clear();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AddMeasureLine);

struct ChartWithDocument {
  ChartDocument document;
};

// Enter on a full measure, as the key asks the document: the line, its index entry, the change
// kept for undo. Every 100,000 Enters a fresh document takes over outside the timed part, so
// that the memory stays bounded.
void BM_CommitEdit(benchmark::State& state) {
  const PackedSteps full = PackSteps(FullMeasure().steps);
  auto editor = std::make_unique<ChartWithDocument>();
  for (auto _ : state) {
    editor->document.Apply(CommitEdit{full, editor->document.chart().measure.measure_no, kFirstRow});
    if (editor->document.chart().chart_lines.size() == kLongChart) {
      state.PauseTiming();
      editor = std::make_unique<ChartWithDocument>();
      state.ResumeTiming();
    }
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CommitEdit);

// The whole "save" command on a chart of 100,000 measures, as the window runs it
// (ChartDocument::Save): the appended line, a change of its own, the text, the temporary file,
// fsync and rename. The undo that takes the line back for the next round is not timed.
void BM_SaveDocument100k(benchmark::State& state) {
  Chart chart = LongChart();
  ChartDocument document(chart);
  const std::string folder = TempFolder();
  const std::string path = folder + "/chart.txt";
  for (auto _ : state) {
    document.AppendLineForSave();
    document.Save(path);
    state.PauseTiming();
    document.Undo();
    state.ResumeTiming();
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SaveDocument100k)->Unit(benchmark::kMillisecond);

// The floor: the same bytes (the appended line among them) written straight to a temporary
// file, fsync'd and renamed.
void BM_WriteFsyncRename100k(benchmark::State& state) {
  Chart chart = LongChart();
  AddMeasureLine(chart.measure, chart.chart_lines);
  const std::string text = ChartFileText(chart.chart_lines);
  const std::string folder = TempFolder();
  const std::string temp = folder + "/chart.tmp";
  const std::string target = folder + "/chart.txt";
  for (auto _ : state) {
    const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) std::abort();
    fsync(fd);
    close(fd);
    rename(temp.c_str(), target.c_str());
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_WriteFsyncRename100k)->Unit(benchmark::kMillisecond);

const int kSaveRatio = AddRatio({"BM_SaveDocument100k", "BM_WriteFsyncRename100k", 1.5});

}  // namespace
}  // namespace quillforge::bench
