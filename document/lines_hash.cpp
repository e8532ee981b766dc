// The running hash of the chart lines: each pair of neighbours hashed, and the pairs summed.
#include "document/lines_hash.h"

#include <functional>
#include <string_view>

namespace quillforge {
namespace {

// What stands before the first line and after the last.
constexpr std::uint64_t kListEnd = 0x6a09e667f3bcc909;

// The finaliser of splitmix64: every bit of the input reaches every bit of the output.
constexpr std::uint64_t Mix(std::uint64_t x) {
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9;
  x = (x ^ (x >> 27)) * 0x94d049bb133111eb;
  return x ^ (x >> 31);
}

// Unequal for (a, b) and (b, a): the order of the two counts.
constexpr std::uint64_t PairValue(std::uint64_t before, std::uint64_t after) {
  return Mix(Mix(before) ^ after);
}

std::uint64_t LineValue(const ChartLines& lines, std::size_t at) {
  return at < lines.size() ? std::hash<std::string_view>{}(lines[at]) : kListEnd;
}

std::uint64_t BeforeValue(const ChartLines& lines, std::size_t at) {
  return at == 0 ? kListEnd : LineValue(lines, at - 1);
}

}  // namespace

std::uint64_t LinesHash::EmptyValue() {
  return PairValue(kListEnd, kListEnd);
}

std::uint64_t LinesHash::RunValue(const ChartLines& lines, std::size_t at, std::size_t count) {
  std::uint64_t before = BeforeValue(lines, at);
  std::uint64_t sum = 0;
  for (std::size_t i = at; i <= at + count; ++i) {
    const std::uint64_t current = LineValue(lines, i);
    sum += PairValue(before, current);
    before = current;
  }
  return sum;
}

void LinesHash::Rebuild(const ChartLines& lines) {
  value_ = RunValue(lines, 0, lines.size());
}

void LinesHash::Leaving(const ChartLines& lines, std::size_t at, std::size_t count) {
  if (count == 0) return;
  if (at == 0 && count == lines.size()) {
    value_ = EmptyValue();
    return;
  }
  value_ +=
      PairValue(BeforeValue(lines, at), LineValue(lines, at + count)) - RunValue(lines, at, count);
}

void LinesHash::Entered(const ChartLines& lines, std::size_t at, std::size_t count) {
  if (count == 0) return;
  value_ +=
      RunValue(lines, at, count) - PairValue(BeforeValue(lines, at), LineValue(lines, at + count));
}

}  // namespace quillforge
