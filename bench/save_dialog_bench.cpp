// The save dialog opened and cancelled a few hundred times: its time and the resident memory it
// leaves behind.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <memory>

#include "ui/quillforge_main.h"
#include "ui/window_definition.h"

namespace quillforge::bench {
namespace {

constexpr int kWarmUpOpens = 20;

long ResidentKilobytes() {
  long size = 0, resident = 0;
  FILE* statm = std::fopen("/proc/self/statm", "r");
  if (statm == nullptr) return 0;
  if (std::fscanf(statm, "%ld %ld", &size, &resident) != 2) resident = 0;
  std::fclose(statm);
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// The editor's own dialog, cancelled once it has had the time to paint itself, as a user sees it.
void OpenAndCancel(platform::SaveDialog& dialog) {
  QTimer::singleShot(20, [] {
    if (QWidget* modal = QApplication::activeModalWidget()) QMetaObject::invokeMethod(modal, "reject");
  });
  if (dialog.Execute()) std::abort();
}

// One iteration is one open and cancel; the counters are the resident memory after the warm-up
// opens and what each further open added to it.
void BM_SaveDialogOpenCancel(benchmark::State& state) {
  static const bool settings = (ApplyApplicationSettings(), true);
  (void)settings;
  Tfrm_main window;
  window.show();
  QApplication::processEvents();
  for (int i = 0; i < kWarmUpOpens; ++i) OpenAndCancel(window.dlg_Close);
  const long before = ResidentKilobytes();
  for (auto _ : state) OpenAndCancel(window.dlg_Close);
  const long after = ResidentKilobytes();
  state.counters["resident_kB"] = static_cast<double>(after);
  state.counters["kB_per_open"] =
      static_cast<double>(after - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SaveDialogOpenCancel)->Iterations(300)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quillforge::bench
