// Runs every benchmark inside an offscreen QApplication and prints the ratio table.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>

#include "bench/ratio_reporter.h"

int main(int argc, char** argv) {
  // The frame and key benchmarks need widgets but no screen.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  quillforge::bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
