// Encoding a measure as a chart line and decoding it back.
#include "model/measure_line.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <random>
#include <utility>

namespace quillforge {
namespace {

// A measure from its number and (row, mask) pairs.
MeasureBuffer Measure(int measure_no, std::initializer_list<std::pair<int, StepMask>> arrows) {
  MeasureBuffer measure;
  measure.measure_no = measure_no;
  // Rows count from 1 and the array from 0. Nothing checks the range, so a row must lie in 1..16;
  // rows not named stay empty.
  for (const auto& [row, mask] : arrows) measure.steps[row - 1] = mask;
  return measure;
}

struct EncodingCase {
  MeasureBuffer measure;
  const char* line;
};

TEST(MeasureLine, EncodesInTheShortestFormThatLosesNoArrow) {
  // Each step character is one row's mask in hex. Four characters cover rows 1, 5, 9 and 13, eight
  // cover the odd rows, sixteen cover them all. An arrow on row 3 rules out the four-character
  // form, so {1, 8}, {3, 2} becomes 82000000; an arrow on an even row needs all sixteen.
  const EncodingCase cases[] = {
      {Measure(1, {}), "#001:0000"},
      {Measure(1, {{1, 4}}), "#001:4000"},
      {Measure(1, {{1, 1}, {9, 4}}), "#001:1040"},
      {Measure(2, {{1, 10}, {13, 12}}), "#002:a00c"},
      {Measure(3, {{1, 1}, {5, 2}, {9, 4}, {13, 8}}), "#003:1248"},
      {Measure(12, {{1, 8}, {3, 2}}), "#012:82000000"},
      {Measure(42, {{15, 1}}), "#042:00000001"},
      {Measure(5, {{7, 5}}), "#005:00050000"},
      {Measure(123, {{2, 9}}), "#123:0900000000000000"},
      {Measure(7, {{1, 4}, {16, 8}}), "#007:4000000000000008"},
      {Measure(8, {{4, 6}}), "#008:0006000000000000"},
      {Measure(1000, {{5, 6}}), "#1000:0600"},
  };
  for (const EncodingCase& c : cases) EXPECT_EQ(FormatMeasureLine(c.measure), c.line);
}

TEST(MeasureLine, PadsTheNumberToThreeDigitsAndNeverCutsIt) {
  const std::pair<int, const char*> cases[] = {
      {1, "#001:"},     {9, "#009:"},       {10, "#010:"},
      {99, "#099:"},    {100, "#100:"},     {999, "#999:"},
      {1000, "#1000:"}, {12345, "#12345:"}, {2147483647, "#2147483647:"},
  };
  for (const auto& [number, prefix] : cases) {
    // An empty measure's steps are 0000, so only the prefix differs between cases.
    EXPECT_EQ(FormatMeasureLine(Measure(number, {})), std::string(prefix) + "0000");
  }
}

TEST(MeasureLine, StepCharsAreLowercaseHex) {
  // A character's position is the mask it stands for, so the order matters: 'a' at 10 is the pair
  // 2 + 8.
  EXPECT_EQ(std::string(step_chars.begin(), step_chars.end()), "0123456789abcdef");
}

TEST(MeasureLine, AddMeasureLineAppendsEveryTimeAndChangesNothingElse) {
  MeasureBuffer measure = Measure(4, {{3, 2}});
  measure.cursor_row = 9;
  const MeasureBuffer before = measure;
  ChartLines lines{"#001:0000"};
  // The same measure goes in twice: the second call must neither replace the first line nor skip
  // the repeat.
  AddMeasureLine(measure, lines);
  AddMeasureLine(measure, lines);
  EXPECT_EQ(lines, (ChartLines{"#001:0000", "#004:02000000", "#004:02000000"}));
  EXPECT_EQ(measure.steps, before.steps);
  EXPECT_EQ(measure.cursor_row, 9);
  EXPECT_EQ(measure.measure_no, 4);
}

void ExpectDecodesTo(const std::string& line, const MeasureBuffer& measure) {
  const auto decoded = DecodeMeasureLine(line);
  // On a fault this returns from the helper before std::get could throw on the wrong alternative;
  // the caller's loop goes on.
  ASSERT_TRUE(std::holds_alternative<DecodedMeasureLine>(decoded)) << line;
  EXPECT_EQ(std::get<DecodedMeasureLine>(decoded).steps, measure.steps) << line;
  EXPECT_EQ(std::get<DecodedMeasureLine>(decoded).measure_no, measure.measure_no) << line;
}

TEST(MeasureLine, DecodesEveryEncodingBackOntoItsRows) {
  // Every measure the editor can hold, drawn at random: rows of 0..15, numbers of every width.
  std::mt19937 random(7);
  // Numbers on both sides of the three-digit padding, up to the largest 32-bit signed value.
  const std::int32_t numbers[] = {1, 9, 99, 999, 1000, 65536, 2147483647};
  for (int i = 0; i < 20000; ++i) {
    MeasureBuffer measure;
    measure.measure_no = numbers[random() % std::size(numbers)];
    const unsigned density = random() % 4;  // from empty to crowded
    // A row draws a mask with a chance of density in four, so 0 leaves the measure empty. The mix
    // matters because crowded measures nearly always need sixteen characters and would seldom try
    // the shorter forms.
    for (StepMask& mask : measure.steps) mask = random() % 4 < density ? random() % 16 : 0;
    ExpectDecodesTo(FormatMeasureLine(measure), measure);
  }
}

TEST(MeasureLine, DecodesEachFormOntoItsRows) {
  // Decoding accepts more than encoding writes: too few or too many digits in the number, and
  // uppercase hex. In the eight-character form the last character is row 15, not 16.
  const std::pair<const char*, MeasureBuffer> cases[] = {
      {"#1:1248", Measure(1, {{1, 1}, {5, 2}, {9, 4}, {13, 8}})},
      {"#0042:A00C", Measure(42, {{1, 10}, {13, 12}})},
      {"#007:0000000F", Measure(7, {{15, 15}})},
      {"#2147483647:000000000000000e", Measure(2147483647, {{16, 14}})},
  };
  for (const auto& [line, measure] : cases) {
    ExpectDecodesTo(line, measure);
  }
}

TEST(MeasureLine, NamesTheFaultOfWhatIsNotAChartLine) {
  // When a line has two faults, the table fixes which one is named. "#001:4000 " has five step
  // characters, yet the space is reported rather than the count. 18446744073709551617 is 2^64 + 1,
  // which would pass as 1 if the number wrapped in 64 bits, so overflow has to be caught while
  // reading.
  const std::pair<const char*, MeasureLineFault> cases[] = {
      {"", MeasureLineFault::kNoHash},
      {"001:4000", MeasureLineFault::kNoHash},
      {"#:4000", MeasureLineFault::kNoNumber},
      {"#-1:4000", MeasureLineFault::kNoNumber},
      {"#0:4000", MeasureLineFault::kNumberOutOfRange},
      {"#2147483648:4000", MeasureLineFault::kNumberOutOfRange},
      {"#18446744073709551617:4000", MeasureLineFault::kNumberOutOfRange},
      {"#001", MeasureLineFault::kNoColon},
      {"#001;4000", MeasureLineFault::kNoColon},
      {"#001:", MeasureLineFault::kBadStepCount},
      {"#001:40000", MeasureLineFault::kBadStepCount},
      {"#001:0000000000000000000000000000", MeasureLineFault::kBadStepCount},
      {"#001:400G", MeasureLineFault::kBadStepChar},
      {"#001:4000 ", MeasureLineFault::kBadStepChar},
      {"#001:+400", MeasureLineFault::kBadStepChar},
  };
  for (const auto& [line, fault] : cases) {
    const auto decoded = DecodeMeasureLine(line);
    // Here the assertion ends the whole test, since it stands in the test body and not in a
    // helper.
    ASSERT_TRUE(std::holds_alternative<MeasureLineFault>(decoded)) << line;
    EXPECT_EQ(std::get<MeasureLineFault>(decoded), fault) << line;
  }
}

}  // namespace
}  // namespace quillforge
