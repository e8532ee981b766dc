// Exporting a long chart to .sm, new and into its own earlier export, against the safe replace
// of the same bytes.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "bench/long_chart.h"
#include "bench/ratio_reporter.h"
#include "document/chart_document.h"
#include "storage/atomic_file_writer.h"
#include "tests/support/temp_folder.h"

namespace quillforge::bench {
namespace {

SongSettings Song() {
  SongSettings song;
  song.title = "Long";
  song.music = "long.ogg";
  song.bpm = 180;
  return song;
}

// The whole export to a file that is not there yet: the measures, the text, the safe replace.
void BM_ExportSm100k(benchmark::State& state) {
  Chart chart = LongChart();
  const ChartDocument document(chart);
  testing::TempFolder folder;
  const std::string path = folder.PathOf("long.sm");
  for (auto _ : state) {
    state.PauseTiming();
    unlink(path.c_str());
    state.ResumeTiming();
    document.Export(path, SimfileFormat::kSm, Song());
  }
}
BENCHMARK(BM_ExportSm100k)->Unit(benchmark::kMillisecond);

// The export again into the file it wrote: the strict read of those bytes and the merge too.
void BM_ExportSmAgain100k(benchmark::State& state) {
  Chart chart = LongChart();
  const ChartDocument document(chart);
  testing::TempFolder folder;
  const std::string path = folder.PathOf("long.sm");
  document.Export(path, SimfileFormat::kSm, Song());
  for (auto _ : state) document.Export(path, SimfileFormat::kSm, Song());
}
BENCHMARK(BM_ExportSmAgain100k)->Unit(benchmark::kMillisecond);

// The floor: the exported bytes written to a new file by the same safe replace.
void BM_SafeReplaceOfTheExportedBytes100k(benchmark::State& state) {
  Chart chart = LongChart();
  testing::TempFolder folder;
  const std::string path = folder.PathOf("long.sm");
  ChartDocument(chart).Export(path, SimfileFormat::kSm, Song());
  const std::string text = testing::TempFolder::Read(path);
  AtomicFileWriter writer;
  for (auto _ : state) {
    state.PauseTiming();
    unlink(path.c_str());
    state.ResumeTiming();
    writer.WriteText(path, text);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_SafeReplaceOfTheExportedBytes100k)->Unit(benchmark::kMillisecond);

const int kExportRatio = AddRatio({"BM_ExportSm100k", "BM_SafeReplaceOfTheExportedBytes100k", 2.0});
const int kExportAgainRatio =
    AddRatio({"BM_ExportSmAgain100k", "BM_SafeReplaceOfTheExportedBytes100k", 0});

}  // namespace
}  // namespace quillforge::bench
