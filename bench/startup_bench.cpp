// Start-up: from process start to the first frame on an X server, against a bare Qt window.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>

#include "bench/ratio_reporter.h"
#include "geometry/layout.h"
#include "tests/e2e/x_display.h"

namespace quillforge::bench {
namespace {

constexpr QRgb kRed = qRgb(255, 0, 0);

// One X server for all start-up runs; the screen size fixes where a centred window lands.
e2e::XDisplay& Display() {
  static e2e::XDisplay display(false);
  return display;
}

// The screen position of the window's first cursor-line pixel (red in the editor's first
// frame, and red in the bare window, which is red all over).
bool ShowsRed() {
  constexpr int kScreenWidth = 1024, kScreenHeight = 768;
  const int x = (kScreenWidth - layout::kClientWidth) / 2 + layout::kCursorLeft;
  const int y = (kScreenHeight - layout::kClientHeight) / 2 + layout::RowTop(1);
  return (Display().Grab(x, y, 1, 1).pixel(0, 0) & 0xFFFFFF) == (kRed & 0xFFFFFF);
}

// The editors' XDG_STATE_HOME: their journals stay out of the real home folder, and go with
// the folder when the benchmarks end.
class ScratchStateHome {
 public:
  ScratchStateHome() {
    char name[] = "/tmp/quillforge-bench-state-XXXXXX";
    if (mkdtemp(name) == nullptr) std::abort();
    path_ = name;
  }
  ~ScratchStateHome() { std::filesystem::remove_all(path_); }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

const std::string& StateHome() {
  static const ScratchStateHome folder;
  return folder.path();
}

void StartUntilFirstFrame(benchmark::State& state, const char* program) {
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    auto process = std::make_unique<e2e::ChildProcess>(
        std::vector<std::string>{program}, Display().name(), "", "",
        std::vector<std::string>{"XDG_STATE_HOME=" + StateHome()});
    while (!ShowsRed()) {
    }
    const auto shown = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(shown - start).count());
    process.reset();
    while (ShowsRed()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

void BM_StartupEditor(benchmark::State& state) {
  StartUntilFirstFrame(state, QUILLFORGE_EDITOR);
}
BENCHMARK(BM_StartupEditor)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_StartupBareQtWindow(benchmark::State& state) {
  StartUntilFirstFrame(state, QUILLFORGE_BARE_WINDOW);
}
BENCHMARK(BM_StartupBareQtWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

const int kStartupRatio = AddRatio({"BM_StartupEditor/iterations:20/manual_time",
                                    "BM_StartupBareQtWindow/iterations:20/manual_time", 1.2});

}  // namespace
}  // namespace quillforge::bench
