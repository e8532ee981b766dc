// The running hash of the chart lines: each pair of neighbours hashed, and the pairs summed.
#include "document/lines_hash.h"

#include <cstring>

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

// A chart line is a few dozen bytes at most: eight at a time, the last eight overlapping the
// word before them, each folded in with one multiplication; PairValue mixes the result
// thoroughly.
std::uint64_t LineValue(std::string_view line) {
  constexpr std::uint64_t kOdd = 0x9e3779b97f4a7c15;
  constexpr std::size_t kWord = sizeof(std::uint64_t);
  std::uint64_t value = line.size();
  const auto fold = [&value](std::uint64_t word) {
    value = (value ^ word) * kOdd;
    value ^= value >> 32;
  };
  if (line.size() < kWord) {
    std::uint64_t word = 0;
    std::memcpy(&word, line.data(), line.size());
    fold(word);
    return value;
  }
  std::uint64_t word = 0;
  for (std::size_t at = 0; at + kWord < line.size(); at += kWord) {
    std::memcpy(&word, line.data() + at, kWord);
    fold(word);
  }
  std::memcpy(&word, line.data() + line.size() - kWord, kWord);
  fold(word);
  return value;
}

// Line `at`, or the end beyond the last.
std::uint64_t ValueAt(const ChartLines& lines, std::size_t at) {
  return at < lines.size() ? LineValue(lines[at]) : kListEnd;
}

// The line before `at`, or the end before the first.
std::uint64_t ValueBefore(const ChartLines& lines, std::size_t at) {
  return at == 0 ? kListEnd : LineValue(lines[at - 1]);
}

}  // namespace

// A whole list's value is thus the sum of its pairs less the pair of its two ends side by side,
// and the empty list's value is 0.
std::uint64_t LinesHash::RunValue(const ChartLines& lines, std::size_t at, std::size_t count) {
  const std::uint64_t first = ValueBefore(lines, at);
  const std::uint64_t last = ValueAt(lines, at + count);
  std::uint64_t before = first;
  std::uint64_t sum = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    const std::uint64_t current = LineValue(lines[i]);
    sum += PairValue(before, current);
    before = current;
  }
  return sum + PairValue(before, last) - PairValue(first, last);
}

void LinesHash::Rebuild(const ChartLines& lines) {
  value_ = RunValue(lines, 0, lines.size());
}

void LinesHash::Leaving(const ChartLines& lines, std::size_t at, std::size_t count) {
  // Every line at once (Backspace on measure 1): the empty list, without a look at each.
  if (at == 0 && count == lines.size()) {
    value_ = 0;
    return;
  }
  value_ -= RunValue(lines, at, count);
}

void LinesHash::Entered(const ChartLines& lines, std::size_t at, std::size_t count) {
  value_ += RunValue(lines, at, count);
}

void LinesHash::Replacing(const ChartLines& lines, std::size_t at, std::string_view line) {
  const std::uint64_t before = ValueBefore(lines, at);
  const std::uint64_t after = ValueAt(lines, at + 1);
  const std::uint64_t old_line = LineValue(lines[at]);
  const std::uint64_t new_line = LineValue(line);
  value_ += PairValue(before, new_line) + PairValue(new_line, after) - PairValue(before, old_line) -
            PairValue(old_line, after);
}

}  // namespace quillforge
