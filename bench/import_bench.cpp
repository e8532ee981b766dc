// Importing a .sm chart of 100,000 measures against reading its bytes and splitting them into
// lines.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/long_chart.h"
#include "bench/ratio_reporter.h"
#include "document/chart_document.h"
#include "document/chart_import.h"
#include "formats/simfile_writer.h"
#include "storage/atomic_file_writer.h"

namespace quillforge::bench {
namespace {

// The long chart exported once as a .sm file, removed at the end.
class LongSimfile {
 public:
  LongSimfile() : folder_(TempFolder()), path_(folder_ + "/long.sm") {
    Chart chart = LongChart();
    AddMeasureLine(chart.measure, chart.chart_lines);
    AtomicFileWriter().WriteText(path_, SimfileText(SimfileFormat::kSm, SongSettings{},
                                                    SongMeasuresFromChartLines(chart.chart_lines)));
  }
  ~LongSimfile() { std::filesystem::remove_all(folder_); }
  const std::string& path() const { return path_; }

 private:
  std::string folder_;
  std::string path_;
};

// The whole import: read, list the charts, decode and convert the one, replace the chart.
void BM_ImportSimfile100k(benchmark::State& state) {
  const LongSimfile file;
  ChartDocument document;
  for (auto _ : state) {
    const SimfileForImport source = ReadSimfileForImport(file.path());
    ImportedChart imported = ImportChart(source.text, source.listing, 0, source.path);
    document.TakeImport(source, 0, std::move(imported.lines));
    benchmark::DoNotOptimize(document.chart().chart_lines.data());
  }
}
BENCHMARK(BM_ImportSimfile100k)->Unit(benchmark::kMillisecond);

// The floor: the same bytes read in one go and cut at each line end into a list of strings.
void BM_ReadAndSplitSimfileLines100k(benchmark::State& state) {
  const LongSimfile file;
  for (auto _ : state) {
    const int fd = open(file.path().c_str(), O_RDONLY);
    struct stat info {};
    fstat(fd, &info);
    std::string text(static_cast<std::size_t>(info.st_size), '\0');
    if (read(fd, text.data(), text.size()) != info.st_size) std::abort();
    close(fd);
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text.size();) {
      const std::size_t end = text.find('\n', at);
      lines.emplace_back(text, at, end - at - 1);  // without the CR
      at = end + 1;
    }
    benchmark::DoNotOptimize(lines.data());
  }
}
BENCHMARK(BM_ReadAndSplitSimfileLines100k)->Unit(benchmark::kMillisecond);

const int kImportRatio = AddRatio({"BM_ImportSimfile100k", "BM_ReadAndSplitSimfileLines100k", 2.0});

}  // namespace
}  // namespace quillforge::bench
