// Prints each benchmark's time as a ratio to its floor, measured in the same run.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace quillforge::bench {

// A goal: the benchmark named `subject` should take at most `goal` times as long as `floor`.
struct Ratio {
  std::string subject;
  std::string floor;
  double goal;  // 0: no goal, the ratio is only shown
};

// Registers a ratio to print after the run; benchmarks register theirs next to their definition.
int AddRatio(Ratio ratio);

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override;
  void Finalize() override;

 private:
  std::map<std::string, double> nanoseconds_;
};

}  // namespace quillforge::bench
