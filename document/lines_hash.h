// A running hash of a chart's lines in their order, kept up to date by each change at the cost of
// the lines it touches, so that the chart can be told apart from the one last saved without a
// scan.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "model/measure_line.h"

namespace quillforge {

// The sum of a hash of every two neighbours, the list's two ends counted as neighbours too: the
// same lines in another order give another sum, and a change of a few lines in the middle of a
// long list changes only the few pairs around them.
class LinesHash {
 public:
  // Hashes the whole list afresh: for lines replaced as a whole.
  void Rebuild(const ChartLines& lines);
  // Lines [at, at + count) are about to leave the list.
  void Leaving(const ChartLines& lines, std::size_t at, std::size_t count);
  // Lines [at, at + count) have just come into the list.
  void Entered(const ChartLines& lines, std::size_t at, std::size_t count);
  // Line `at` is about to be replaced by `line`.
  void Replacing(const ChartLines& lines, std::size_t at, std::string_view line);

  std::uint64_t value() const { return value_; }

 private:
  // The pairs that lines [at, at + count) make with each other and their two neighbours, less
  // the one pair the two neighbours make without them.
  static std::uint64_t RunValue(const ChartLines& lines, std::size_t at, std::size_t count);

  std::uint64_t value_ = 0;  // the empty list's
};

}  // namespace quillforge
