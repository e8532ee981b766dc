// The writers: a small chart with a gap, a repeated number, a sixteenth-note measure and a
// three-arrow row, to the exact text of each format; and the measures the lines make.
#include "formats/simfile_writer.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace quillforge {
namespace {

// Expected texts are written with "\n"; the files have CR LF.
std::string CrLf(std::string_view text) {
  std::string out;
  for (const char c : text) {
    // Each LF gains a CR before it, so the input must hold bare LFs; a text that already had CR LF
    // would come out as CR CR LF.
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// #001 comes twice (the later, a left arrow, wins), #002 and #004 are missing, #003 needs
// sixteenths (left and right on row 2), #005 holds left, down and up on one beat.
const ChartLines kLines{"#001:4000", "#003:82000000", "#001:1000", "#003:0900000000000000",
                        "#005:7000"};

SongSettings Song() {
  SongSettings song;
  song.title = "Sakura";
  song.artist = "Me";
  song.music = "sakura.ogg";
  song.bpm = 150;
  song.offset = -0.012;
  song.difficulty = Difficulty::kHard;
  song.meter = 7;
  return song;
}

// Shared by the .sm and .ssc tests: .sm begins with this text, .ssc puts its #VERSION line before
// it. The order of the tags counts, since whole texts are compared.
constexpr std::string_view kSmSongTags = R"(#TITLE:Sakura;
#SUBTITLE:;
#ARTIST:Me;
#TITLETRANSLIT:;
#SUBTITLETRANSLIT:;
#ARTISTTRANSLIT:;
#GENRE:;
#CREDIT:;
#BANNER:;
#BACKGROUND:;
#LYRICSPATH:;
#CDTITLE:;
#MUSIC:sakura.ogg;
#OFFSET:-0.012000;
#SAMPLESTART:0.000000;
#SAMPLELENGTH:12.000000;
#SELECTABLE:YES;
#BPMS:0.000000=150.000000;
#STOPS:;
)";

// Twenty-two zeros on one line: the pieces are joined by the compiler, so the comma that ends each
// of the first two pieces is needed to keep the list unbroken.
constexpr std::string_view kRadar =
    "0.000000,0.000000,0.000000,0.000000,0.000000,0.000000,0.000000,0.000000,0.000000,0.000000,"
    "0.000000,0.000000,0.000000,0.000000,0.000000,0.000000,0.000000,0.000000,0.000000,0.000000,"
    "0.000000,0.000000";

// The columns are left, down, up, right. Digit 9 (1 + 8) gives 1001 and digit 7 (1 + 2 + 4) gives
// 1110. A comma parts the measures and the semicolon closes the tag, so the five blocks are #001
// to #005 with the two gaps as four empty rows.
constexpr std::string_view kRows = R"(1000
0000
0000
0000
,
0000
0000
0000
0000
,
0000
1001
0000
0000
0000
0000
0000
0000
0000
0000
0000
0000
0000
0000
0000
0000
,
0000
0000
0000
0000
,
1110
0000
0000
0000
;
)";

TEST(SimfileWriter, WritesTheSmLayoutOfTheReferenceEngine) {
  const std::string expected = std::string(kSmSongTags) +
                               "\n"
                               "//---------------dance-single - ----------------\n"
                               "#NOTES:\n"
                               "     dance-single:\n"
                               "     :\n"
                               "     Hard:\n"
                               "     7:\n"
                               "     " +
                               std::string(kRadar) + ":\n" + std::string(kRows);
  EXPECT_EQ(SimfileText(SimfileFormat::kSm, Song(), SongMeasuresFromChartLines(kLines)),
            CrLf(expected));
}

// Unlike .sm, which puts the type, difficulty, meter and radar values as fields inside #NOTES,
// this layout gives each its own tag and leaves only the rows in #NOTES. #CREDIT is expected
// twice, once for the song and once for the chart.
TEST(SimfileWriter, WritesTheSscLayoutWithTheChartInItsNoteDataBlock) {
  const std::string expected = "#VERSION:0.83;\n" + std::string(kSmSongTags) +
                               "\n"
                               "//---------------dance-single - ----------------\n"
                               "#NOTEDATA:;\n"
                               "#CHARTNAME:;\n"
                               "#STEPSTYPE:dance-single;\n"
                               "#DESCRIPTION:;\n"
                               "#CHARTSTYLE:;\n"
                               "#DIFFICULTY:Hard;\n"
                               "#METER:7;\n"
                               "#RADARVALUES:" +
                               std::string(kRadar) +
                               ";\n"
                               "#CREDIT:;\n"
                               "#NOTES:\n" +
                               std::string(kRows);
  EXPECT_EQ(SimfileText(SimfileFormat::kSsc, Song(), SongMeasuresFromChartLines(kLines)),
            CrLf(expected));
}

// Each measure takes eight characters, even one that needs only four rows; the sixteenth-note
// measure takes sixteen in parentheses. A group in angle brackets fills one place, so <428> is
// followed by seven zeros.
TEST(SimfileWriter, WritesDwiEighthsSixteenthsInParenthesesAndThreeArrowsInAngleBrackets) {
  // The gap is the offset's opposite, in milliseconds.
  const std::string expected =
      "#TITLE:Sakura;\n"
      "#ARTIST:Me;\n"
      "#FILE:sakura.ogg;\n"
      "#BPM:150;\n"
      "#GAP:12;\n"
      "#SINGLE:MANIAC:7:\n"
      "40000000\n"
      "00000000\n"
      "(0B00000000000000)\n"
      "00000000\n"
      "<428>0000000\n"
      ";\n";
  EXPECT_EQ(SimfileText(SimfileFormat::kDwi, Song(), SongMeasuresFromChartLines(kLines)),
            CrLf(expected));
}

// Single arrows are 4, 2, 8 and 6 as on a number pad, and neighbours share the corner key: mask 3
// (left and down) is 1. Opposite pairs have no corner and take letters: 6 (down and up) is A, 9
// (left and right) is B. Three or four arrows are spelled out in brackets.
TEST(SimfileWriter, GivesEveryStepMaskItsDwiCharacter) {
  // Masks 0..15 on the sixteen rows of one measure, so every one is written.
  SongMeasure measure;
  measure.rows = 16;
  // The row equals the mask, so a wrong character's place in the text tells which mask failed.
  // Arrows on odd rows also need the full sixteen rows.
  for (std::uint8_t mask = 0; mask < 16; ++mask) measure.steps[mask] = mask;
  // ANOTHER and 1 in the expected header come from the default difficulty and meter. The line end
  // is passed in, so this text needs no CrLf.
  const std::string chart = ChartText(SimfileFormat::kDwi, SongSettings{}, {measure}, "\n");
  EXPECT_EQ(chart,
            "#SINGLE:ANOTHER:1:\n"
            "(042187A<428>6B3<426>9<486><286><4286>)\n"
            ";");
}

TEST(SimfileWriter, WritesNumbersTheSameInEveryLocaleAndWithoutANegativeZero) {
  SongSettings song;
  song.bpm = 128.5;
  song.offset = 0.0000004;  // rounds to zero in both forms
  // The .sm value is a list of beat=BPM pairs, hence the beat 0 before the number; .dwi takes the
  // bare number.
  EXPECT_EQ(SongTagValue(SimfileFormat::kSm, SongField::kBpm, song), "0.000000=128.500000");
  EXPECT_EQ(SongTagValue(SimfileFormat::kDwi, SongField::kBpm, song), "128.5");
  EXPECT_EQ(SongTagValue(SimfileFormat::kSsc, SongField::kOffset, song), "0.000000");
  // The gap is the offset with its sign turned, -0.0004 ms here, which would round to "-0" if the
  // sign were kept.
  EXPECT_EQ(SongTagValue(SimfileFormat::kDwi, SongField::kOffset, song), "0");
  // Rounding halves to even would give -12 instead.
  song.offset = 0.0125;  // a gap of -12.5 ms rounds away from zero
  EXPECT_EQ(SongTagValue(SimfileFormat::kDwi, SongField::kOffset, song), "-13");
  song.offset = -1.5;
  EXPECT_EQ(SongTagValue(SimfileFormat::kDwi, SongField::kOffset, song), "1500");
}

TEST(SongMeasures, NumberTheLinesFromZeroLetTheLastOfARepeatWinAndFillGapsWithEmptyMeasures) {
  const std::vector<SongMeasure> measures =
      SongMeasuresFromChartLines({"#003:2000", "#001:01000000", "#003:0000"});
  // The highest line number sets the size, not the count of lines. The check is fatal because the
  // lines below index up to 2.
  ASSERT_EQ(measures.size(), 3u);
  EXPECT_EQ(measures[0].rows, 8);
  // Steps sit on a grid of sixteenths whatever the row count: the second of eight digits lands at
  // index 2, not 1.
  EXPECT_EQ(measures[0].steps[2], kLeft);  // row 3
  EXPECT_EQ(measures[1].rows, 4);
  EXPECT_EQ(measures[1].steps, (std::array<std::uint8_t, 16>{}));
  // A repeat replaces the whole measure; merging the two lines would have kept the arrow of
  // "2000".
  EXPECT_EQ(measures[2].rows, 4);  // the later, empty #003
  EXPECT_EQ(measures[2].steps, (std::array<std::uint8_t, 16>{}));
}

// All three lines have sixteen digits, yet only the arrow's place counts: index 0 falls on a
// quarter, index 6 on an eighth but no quarter, and index 15 on neither.
TEST(SongMeasures, TakeTheFewestRowsThatHoldTheArrowsWhateverTheLinesForm) {
  const std::vector<SongMeasure> measures = SongMeasuresFromChartLines(
      {"#001:1000000000000000", "#002:0000001000000000", "#003:0000000000000001"});
  EXPECT_EQ(measures[0].rows, 4);
  EXPECT_EQ(measures[1].rows, 8);
  EXPECT_EQ(measures[2].rows, 16);
}

TEST(SongMeasures, WithoutLinesGiveOneEmptyMeasure) {
  const std::vector<SongMeasure> measures = SongMeasuresFromChartLines({});
  ASSERT_EQ(measures.size(), 1u);
  const std::string chart = ChartText(SimfileFormat::kSm, SongSettings{}, measures, "\n");
  // The tail is 23 characters: two for ":\n", four rows of five, and the semicolon, with no line
  // end after it.
  EXPECT_EQ(chart.substr(chart.size() - 23), ":\n0000\n0000\n0000\n0000\n;");
}

TEST(SongMeasures, RefuseANumberBeyondTheLimitBeforeMakingAnyMeasure) {
  // The limit itself is still accepted, and the gap before it is filled with empty measures.
  EXPECT_EQ(SongMeasuresFromChartLines({"#1000000:1000"}).size(), 1'000'000u);
  // The line is its place among the lines, the one after them last.
  const struct {
    ChartLines lines;
    // Given to the overload that takes one more line after the others; without it the plain
    // overload is called.
    std::optional<std::string> last_line;
    std::size_t line;
  } cases[] = {
      {{"#001:1000", "#1000001:1000", "#002:1000"}, std::nullopt, 2},
      {{"#001:1000"}, "#1000001:1000", 2},
      {{}, "#2147483647:1000", 1},
  };
  for (const auto& c : cases) {
    try {
      if (c.last_line) {
        SongMeasuresFromChartLines(c.lines, *c.last_line);
      } else {
        SongMeasuresFromChartLines(c.lines);
      }
      // Reached only when nothing was thrown. The failure is not fatal, so the remaining cases
      // still run.
      ADD_FAILURE() << "no error";
    } catch (const ChartTooLongError& error) {
      EXPECT_EQ(error.line(), c.line);
      const std::string number = c.line == 1 ? "2147483647" : "1000001";
      EXPECT_EQ(std::string(error.what()), "脚譜の " + std::to_string(c.line) + " 行目: 小節番号 " +
                                               number +
                                               " は大きすぎます (書き出せるのは 1000000 小節まで)");
      // Named by the file the lines are in.
      EXPECT_EQ(std::string(ChartTooLongError(error, "/c/a.vlk").what()),
                "ﾌｧｲﾙ /c/a.vlk の " + std::to_string(c.line) + " 行目: 小節番号 " + number +
                    " は大きすぎます (書き出せるのは 1000000 小節まで)");
    }
  }
  EXPECT_THROW(SongMeasuresFromChartLines({"#001:xyz0"}), std::invalid_argument);
}

}  // namespace
}  // namespace quillforge
