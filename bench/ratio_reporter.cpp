// Collects the per-iteration times and prints the ratio table at the end of the run.
#include "bench/ratio_reporter.h"

#include <cstdio>

namespace quillforge::bench {
namespace {

std::vector<Ratio>& Ratios() {
  static std::vector<Ratio> ratios;
  return ratios;
}

}  // namespace

int AddRatio(Ratio ratio) {
  Ratios().push_back(std::move(ratio));
  return 0;
}

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
  for (const Run& run : runs) {
    // With --benchmark_repetitions the median of the repetitions stands for the benchmark; it
    // is reported after the single runs, so it replaces them.
    const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
    if (run.error_occurred || (run.run_type != Run::RT_Iteration && !median)) continue;
    nanoseconds_[run.run_name.str()] = run.GetAdjustedRealTime() *
                                         benchmark::GetTimeUnitMultiplier(benchmark::kNanosecond) /
                                         benchmark::GetTimeUnitMultiplier(run.time_unit);
  }
  ConsoleReporter::ReportRuns(runs);
}

void RatioReporter::Finalize() {
  ConsoleReporter::Finalize();
  std::printf("\n%-44s %-34s %8s %6s  %s\n", "subject", "floor", "ratio", "goal", "");
  for (const Ratio& ratio : Ratios()) {
    const auto subject = nanoseconds_.find(ratio.subject);
    const auto floor = nanoseconds_.find(ratio.floor);
    if (subject == nanoseconds_.end() || floor == nanoseconds_.end()) continue;
    const double value = subject->second / floor->second;
    const char* verdict = ratio.goal <= 0 ? "" : value <= ratio.goal ? "met" : "MISSED";
    std::printf("%-44s %-34s %8.2f %6s  %s\n", ratio.subject.c_str(), ratio.floor.c_str(), value,
                ratio.goal > 0 ? std::to_string(ratio.goal).substr(0, 4).c_str() : "-", verdict);
  }
}

}  // namespace quillforge::bench
