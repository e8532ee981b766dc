// Opening a chart of 100,000 measures against reading its bytes and splitting them into lines.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/long_chart.h"
#include "bench/ratio_reporter.h"
#include "document/chart_document.h"
#include "storage/atomic_file_writer.h"

namespace quillforge::bench {
namespace {

// Writes the long chart once, as the editor saves it, and removes it at the end.
class LongChartFile {
 public:
  LongChartFile() : folder_(TempFolder()), path_(folder_ + "/long.vlk") {
    Chart chart = LongChart();
    AddMeasureLine(chart.measure, chart.chart_lines);
    AtomicFileWriter().WriteText(path_, ChartFileText(chart.chart_lines));
  }
  ~LongChartFile() { std::filesystem::remove_all(folder_); }
  const std::string& path() const { return path_; }

 private:
  std::string folder_;
  std::string path_;
};

struct ChartWithDocument {
  ChartDocument document;
};

// One open as the user meets it: read, check every line, decode the last, replace the chart of
// a fresh editor (its empty chart goes into the history). Making the document, and freeing it
// with the opened chart afterwards, are not timed.
void BM_OpenChart100k(benchmark::State& state) {
  const LongChartFile file;
  for (auto _ : state) {
    state.PauseTiming();
    auto editor = std::make_unique<ChartWithDocument>();
    state.ResumeTiming();
    editor->document.Open(file.path());
    benchmark::DoNotOptimize(editor->document.chart().chart_lines.data());
    state.PauseTiming();
    editor.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenChart100k)->Unit(benchmark::kMillisecond);

// The floor: the same bytes read in one go and cut at each line end into a list of strings.
void BM_ReadAndSplitLines100k(benchmark::State& state) {
  const LongChartFile file;
  for (auto _ : state) {
    const int fd = open(file.path().c_str(), O_RDONLY);
    struct stat info {};
    fstat(fd, &info);
    std::string text(static_cast<std::size_t>(info.st_size), '\0');
    if (read(fd, text.data(), text.size()) != info.st_size) std::abort();
    close(fd);
    ChartLines lines;
    for (std::size_t at = 0; at < text.size();) {
      const std::size_t end = text.find('\n', at);
      lines.emplace_back(text, at, end - at - 1);  // without the CR
      at = end + 1;
    }
    benchmark::DoNotOptimize(lines.data());
  }
}
BENCHMARK(BM_ReadAndSplitLines100k)->Unit(benchmark::kMillisecond);

const int kOpenRatio = AddRatio({"BM_OpenChart100k", "BM_ReadAndSplitLines100k", 2.0});

}  // namespace
}  // namespace quillforge::bench
