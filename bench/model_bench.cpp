// Throughput of the chart model: encoding a measure, committing it, and saving a long chart.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/long_chart.h"
#include "bench/ratio_reporter.h"
#include "model/chart.h"
#include "storage/atomic_file_writer.h"
#include "tests/support/scripted_save_dialog.h"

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

void BM_CommitMeasure(benchmark::State& state) {
  Chart chart;
  for (auto _ : state) {
    chart.measure.steps = FullMeasure().steps;
    chart.CommitMeasure();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CommitMeasure);

// The whole "save" command on a chart of 100,000 measures: the appended line, the text, the
// temporary file, fsync and rename.
void BM_SaveChart100k(benchmark::State& state) {
  Chart chart = LongChart();
  const std::string folder = TempFolder();
  testing::ScriptedSaveDialog dialog(folder + "/chart.txt");
  AtomicFileWriter writer;
  for (auto _ : state) {
    chart.SaveChart(dialog, writer);
    chart.chart_lines.pop_back();
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SaveChart100k)->Unit(benchmark::kMillisecond);

// The floor: the same bytes written straight to a temporary file, fsync'd and renamed.
void BM_WriteFsyncRename100k(benchmark::State& state) {
  const Chart chart = LongChart();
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

const int kSaveRatio = AddRatio({"BM_SaveChart100k", "BM_WriteFsyncRename100k", 1.5});

}  // namespace
}  // namespace quillforge::bench
