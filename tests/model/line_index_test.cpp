// The index of measure numbers: each number's last line, whatever digits the line was written with.
#include "model/line_index.h"

#include <gtest/gtest.h>

#include <limits>

namespace quillforge {
namespace {

TEST(LineIndex, FindsEachNumbersLastLineWhateverItsDigits) {
  const ChartLines lines = {"#0001:4000000000000000", "#002:1000",  "#2147483647:0000",
                            "#002:20000000",          "#1000:4000", "#00002:8000"};
  LineIndex index;
  index.Rebuild(lines);
  const struct {
    std::int32_t measure_no;
    std::optional<std::size_t> at;
  } cases[] = {
      {1, 0}, {2, 5}, {std::numeric_limits<std::int32_t>::max(), 2}, {1000, 4}, {3, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.measure_no);
    EXPECT_EQ(index.Find(c.measure_no, lines), c.at);
  }
  EXPECT_EQ(index.InsertionPoint(3), 2u);
}

}  // namespace
}  // namespace quillforge
