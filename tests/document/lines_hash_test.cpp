// The running hash of the chart lines: kept up to date change by change it is what hashing the
// whole list gives, and it tells the same lines in another order apart.
#include "document/lines_hash.h"

#include <gtest/gtest.h>

#include <random>

namespace quillforge {
namespace {

std::uint64_t HashOf(const ChartLines& lines) {
  LinesHash hash;
  hash.Rebuild(lines);
  return hash.value();
}

TEST(LinesHash, ChangeByChangeItIsTheWholeListsHash) {
  std::mt19937 random(7);
  const auto any_line = [&] { return "#00" + std::to_string(random() % 4) + ":4000"; };
  ChartLines lines;
  LinesHash hash;
  for (int step = 0; step < 2000; ++step) {
    const std::size_t at = random() % (lines.size() + 1);
    switch (random() % 4) {
      case 0:
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), any_line());
        hash.Entered(lines, at, 1);
        break;
      case 1:
        if (at == lines.size()) break;
        hash.Leaving(lines, at, 1);
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(at));
        break;
      case 2: {
        if (at == lines.size()) break;
        const std::string line = any_line();
        hash.Replacing(lines, at, line);
        lines[at] = line;
        break;
      }
      default:
        if (random() % 20 != 0) break;
        hash.Leaving(lines, 0, lines.size());
        lines.clear();
        break;
    }
    ASSERT_EQ(hash.value(), HashOf(lines)) << "step " << step;
  }
  EXPECT_EQ(HashOf({}), LinesHash().value());
}

TEST(LinesHash, TheSameLinesInAnotherOrderDiffer) {
  const ChartLines cases[][2] = {
      {{"#001:4000", "#002:1000"}, {"#002:1000", "#001:4000"}},
      {{"#001:4000", "#001:4000", "#002:1000"}, {"#001:4000", "#002:1000", "#001:4000"}},
      {{"#001:4000"}, {"#001:4000", "#001:4000"}},
  };
  for (const auto& [one, other] : cases) EXPECT_NE(HashOf(one), HashOf(other));
}

}  // namespace
}  // namespace quillforge
