// Where each measure number's last chart line stands, so that a revision finds its line without
// a scan of the chart.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "model/measure_line.h"

namespace quillforge {

class LineIndex {
 public:
  // Reads every line's number again: after a change the other calls do not describe.
  void Rebuild(const ChartLines& lines);
  // The line appended last, or the last line taken away.
  void PushBack(const std::string& line);
  void PopBack();
  // The position of the last line numbered measure_no, if there is one. An index that no
  // longer counts as many lines as `lines` is read again first.
  std::optional<std::size_t> Find(std::int32_t measure_no, const ChartLines& lines);
  // Where a new line for measure_no goes: before the first line with a higher number.
  std::size_t InsertionPoint(std::int32_t measure_no) const;

 private:
  struct Entry {
    std::size_t last = 0;
    std::uint32_t count = 0;
  };
  std::vector<std::int32_t> numbers_;  // each line's number, in the lines' order
  std::unordered_map<std::int32_t, Entry> last_;
};

// A chart line's number; lines in the chart are always chart lines.
std::int32_t LineNumber(const std::string& line);

}  // namespace quillforge
