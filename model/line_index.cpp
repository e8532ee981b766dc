// Keeping the measure numbers' positions in step with the chart lines.
#include "model/line_index.h"

#include <algorithm>
#include <limits>

namespace quillforge {

// Only the digits after "#" are read: every line was checked on its way into the chart, and an
// open indexes the lines it has just checked, so decoding their steps again would be waste.
std::int32_t LineNumber(const std::string& line) {
  constexpr std::int64_t kLargest = std::numeric_limits<std::int32_t>::max();
  if (line.empty() || line.front() != '#') return 0;
  std::int64_t number = 0;
  for (std::size_t at = 1; at < line.size() && line[at] >= '0' && line[at] <= '9'; ++at) {
    number = number * 10 + (line[at] - '0');
    if (number > kLargest) return 0;
  }
  return static_cast<std::int32_t>(number);
}

void LineIndex::Rebuild(const ChartLines& lines) {
  numbers_.clear();
  last_.clear();
  numbers_.reserve(lines.size());
  // Grown once: a long chart's numbers are mostly distinct, and rehashing as it fills would
  // move every entry many times.
  last_.reserve(lines.size());
  for (const std::string& line : lines) PushBack(line);
}

void LineIndex::PushBack(const std::string& line) {
  const std::int32_t number = LineNumber(line);
  Entry& entry = last_[number];
  entry.last = numbers_.size();
  ++entry.count;
  numbers_.push_back(number);
}

void LineIndex::PopBack() {
  if (numbers_.empty()) return;
  const std::int32_t number = numbers_.back();
  numbers_.pop_back();
  const auto found = last_.find(number);
  if (found == last_.end()) return;
  if (--found->second.count == 0) {
    last_.erase(found);
    return;
  }
  // Only a number that has duplicates looks back for its previous line.
  const auto previous = std::find(numbers_.rbegin(), numbers_.rend(), number);
  found->second.last = static_cast<std::size_t>(numbers_.rend() - previous) - 1;
}

std::optional<std::size_t> LineIndex::Find(std::int32_t measure_no, const ChartLines& lines) {
  if (numbers_.size() != lines.size()) Rebuild(lines);
  const auto found = last_.find(measure_no);
  if (found == last_.end()) return std::nullopt;
  return found->second.last;
}

std::size_t LineIndex::InsertionPoint(std::int32_t measure_no) const {
  const auto higher =
      std::find_if(numbers_.begin(), numbers_.end(),
                   [measure_no](std::int32_t number) { return number > measure_no; });
  return static_cast<std::size_t>(higher - numbers_.begin());
}

}  // namespace quillforge
