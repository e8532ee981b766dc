// The notes decoder: every note kind, every row count, .dwi's brackets and holds, and the line
// each fault is reported on.
#include "formats/simfile_notes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/simfile_chart_notes.h"
#include "formats/tag_reader.h"

namespace quillforge {
namespace {

using testing::HasSubstr;

// A note as the tests write it: measure, row, rows in measure, column, kind.
struct Placed {
  // Measure, row and column count from 0. The row stays a pair with the measure's row count, so
  // positions are compared exactly, without rounding.
  int measure, row, rows, column;
  NoteKind kind;
  // Compares all five members; ElementsAre and the vector comparisons below need it.
  bool operator==(const Placed&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Placed. Without it a failure would show raw bytes. The kind appears as its number in the enum.
void PrintTo(const Placed& p, std::ostream* os) {
  *os << "{m" << p.measure << " r" << p.row << "/" << p.rows << " c" << p.column << " k"
      << static_cast<int>(p.kind) << "}";
}

// Leaves out the line, the symbol and the keysound mark, so that the placement lists stay short;
// tests that care about those look at the notes directly.
std::vector<Placed> Placements(const SimfileNotes& notes) {
  std::vector<Placed> placed;
  for (const SimfileNote& n : notes.notes) {
    // The values go in by position and four of them are plain ints, so a swapped pair would still
    // compile.
    placed.push_back({n.measure, n.row, n.rows_in_measure, n.column, n.kind});
  }
  return placed;
}

const NotesSource kSource{"song.sm", 10};

// Takes any callable and gives the message of the SimfileError it throws. A decoder that accepts
// bad input yields "no error", which matches none of the expected messages.
std::string ErrorOf(auto decode) {
  try {
    decode();
  } catch (const SimfileError& e) {
    return e.what();
  }
  return "no error";
}

// ---------------------------------------------------------------------------------- .sm rows

TEST(SmNotesTest, EveryNoteKindInItsColumn) {
  // The first two rows hold one of each known character, so a note's column also tells which
  // character it came from. An unknown character is not refused: it becomes kUnknown and keeps its
  // symbol, here "X". The closing row of zeros has no notes but still counts, which makes the
  // measure 4 rows long.
  const SimfileNotes notes = DecodeSmNotes("\n1234\nMLFK\n0X00\n0000\n", kSource);
  using K = NoteKind;
  EXPECT_THAT(Placements(notes),
              testing::ElementsAre(Placed{0, 0, 4, 0, K::kTap}, Placed{0, 0, 4, 1, K::kHoldHead},
                                   Placed{0, 0, 4, 2, K::kTail}, Placed{0, 0, 4, 3, K::kRollHead},
                                   Placed{0, 1, 4, 0, K::kMine}, Placed{0, 1, 4, 1, K::kLift},
                                   Placed{0, 1, 4, 2, K::kFake}, Placed{0, 1, 4, 3, K::kKeysound},
                                   Placed{0, 2, 4, 1, K::kUnknown}));
  EXPECT_EQ(notes.notes.back().symbol, 'X');
  EXPECT_EQ(notes.notes.front().line, 11);
  EXPECT_EQ(notes.notes.back().line, 13);
  EXPECT_EQ(notes.measure_count, 1);
}

TEST(SmNotesTest, EveryRowCountPlacesTheLastRowExactly) {
  // 7 is in the list to show that no set of allowed row counts is assumed.
  for (const int rows : {1, 4, 8, 12, 16, 24, 32, 48, 64, 96, 192, 7}) {
    SCOPED_TRACE(rows);
    std::string text = "0000\n0000\n0000\n0000\n,\n";  // an empty measure first
    // The only note is on the last row, so a row counted twice or left out would shift it.
    for (int row = 0; row < rows; ++row) text += row == rows - 1 ? "0001\n" : "0000\n";
    const SimfileNotes notes = DecodeSmNotes(text, kSource);
    ASSERT_EQ(notes.notes.size(), 1u);
    EXPECT_EQ(Placements(notes)[0], (Placed{1, rows - 1, rows, 3, NoteKind::kTap}));
    // A row is on the grid when row * 16 divides evenly by the row count. For the last of 8 rows 7
    // * 16 = 112 gives 14, so it is; for the last of 12 rows 11 * 16 = 176 leaves 8, so it is not.
    EXPECT_EQ(notes.notes[0].OnSixteenthGrid(), 16 % rows == 0 || (rows - 1) * 16 % rows == 0);
    EXPECT_EQ(notes.measure_count, 2);
  }
}

// The same rule on chosen rows: 3 of 12 gives 48 / 12 = 4 and is on the grid, while 4 of 48 gives
// 64 / 48 and is not. A fine measure can thus hold both sorts of notes.
TEST(SmNotesTest, SixteenthGridByRowCount) {
  struct Case {
    int row, rows;
    bool on_grid;
  };
  for (const Case& c : std::vector<Case>{{0, 12, true},
                                         {3, 12, true},
                                         {1, 12, false},
                                         {6, 24, true},
                                         {1, 24, false},
                                         {2, 32, true},
                                         {1, 32, false},
                                         {12, 48, true},
                                         {4, 48, false},
                                         {36, 192, true},
                                         {8, 192, false},
                                         {15, 16, true}}) {
    // Only the row and the row count are set, as the answer depends on nothing else.
    SimfileNote note;
    note.row = c.row;
    note.rows_in_measure = c.rows;
    EXPECT_EQ(note.OnSixteenthGrid(), c.on_grid) << c.row << "/" << c.rows;
  }
}

TEST(SmNotesTest, BlanksCommasAndLineEndsAsFilesHaveThem) {
  // CR LF, indented rows, a comma after a row on its line, blank lines between measures.
  const SimfileNotes notes =
      DecodeSmNotes("\r\n  1000\r\n\t0100 \r\n\r\n,  \r\n0010,\r\n0001\r\n", kSource);
  using K = NoteKind;
  // Blank lines are not rows, or the first measure would have more than 2. The comma after "0010"
  // on the same line still ends that measure, so it has 1 row.
  EXPECT_THAT(Placements(notes),
              testing::ElementsAre(Placed{0, 0, 2, 0, K::kTap}, Placed{0, 1, 2, 1, K::kTap},
                                   Placed{1, 0, 1, 2, K::kTap}, Placed{2, 0, 1, 3, K::kTap}));
  EXPECT_EQ(notes.measure_count, 3);
}

TEST(SmNotesTest, NoRowsAtAllIsAChartWithoutMeasures) {
  // With no row and no comma there is no measure at all. As soon as a comma is there, a measure
  // without rows is a fault, as the next test shows.
  for (const std::string_view text : {"", "\n", "  \r\n \n"}) {
    const SimfileNotes notes = DecodeSmNotes(text, kSource);
    EXPECT_TRUE(notes.notes.empty());
    EXPECT_EQ(notes.measure_count, 0);
  }
}

TEST(SmNotesTest, FaultsNameTheirLine) {
  struct Case {
    std::string_view text;
    int line;
    std::string_view what;
  };
  for (const Case& c : std::vector<Case>{
           {"\n0000\n00000\n", 12, "4 文字でなければなりません (5 文字あります)"},
           {"\n000\n", 11, "(3 文字あります)"},
           {"\n00 00\n", 11, "(5 文字あります)"},
           {"\n0000\n,\n,\n0000\n", 13, "行のない小節"},
           {"\n0000\n,,0000\n", 12, "行のない小節"},
           {"\n,\n0000\n", 11, "行のない小節"},
           {"\n0000\n,\n", 12, "行のない小節"},
       }) {
    const std::string error = ErrorOf([&] { DecodeSmNotes(c.text, kSource); });
    // The name, line and colon are matched together, so a right message on a wrong line still
    // fails.
    EXPECT_THAT(error, HasSubstr("ﾌｧｲﾙ song.sm の " + std::to_string(c.line) + " 行目: "))
        << c.text;
    EXPECT_THAT(error, HasSubstr(std::string(c.what))) << c.text;
  }
}

// Keysounded charts write a note's sound as "[n]" after its character: the note stays, marked.
TEST(SmNotesTest, AKeysoundIndexMarksItsNote) {
  // Four notes' worth of characters remain once the bracketed numbers are set aside: 1, 0, K and
  // 2. The numbers may have any of these lengths without shifting the columns.
  const SimfileNotes notes = DecodeSmNotes("\n1[0]0K[12]2[345]\n0000\n", kSource);
  using K = NoteKind;
  EXPECT_THAT(Placements(notes),
              testing::ElementsAre(Placed{0, 0, 2, 0, K::kTap}, Placed{0, 0, 2, 2, K::kKeysound},
                                   Placed{0, 0, 2, 3, K::kHoldHead}));
  // The first index is 0 and must mark its note too, so the mark cannot depend on the number being
  // nonzero.
  for (const SimfileNote& note : notes.notes) EXPECT_TRUE(note.keysound_index) << note.column;
  EXPECT_FALSE(DecodeSmNotes("1000\n", kSource).notes[0].keysound_index);
}

TEST(SmNotesTest, AMalformedKeysoundIndexIsRefused) {
  struct Case {
    std::string_view text;
    std::string_view what;
  };
  // An index needs a note directly before it, digits only and a closing bracket, and a note takes
  // just one. In the last case the bracket is well formed, but 5 characters are left once it is
  // taken out.
  for (const Case& c : std::vector<Case>{
           {"\n1[0000\n", "「[」が閉じられていません"},
           {"\n1[]000\n", "「[]」にｷｰ音の番号がありません"},
           {"\n1[a]000\n", "ｷｰ音の番号に使えない文字「a」があります"},
           {"\n1[-1]000\n", "ｷｰ音の番号に使えない文字「-」があります"},
           {"\n[0]1000\n", "「[」の前に音符がありません"},
           {"\n1[0][1]000\n", "「[」の前に音符がありません"},
           {"\n1[0]0000\n", "4 文字でなければなりません (5 文字あります)"},
       }) {
    const std::string error = ErrorOf([&] { DecodeSmNotes(c.text, kSource); });
    EXPECT_THAT(error, HasSubstr("ﾌｧｲﾙ song.sm の 11 行目: ")) << c.text;
    EXPECT_THAT(error, HasSubstr(std::string(c.what))) << c.text;
  }
}

TEST(SmNotesTest, OtherWidthsForOtherStepsTypes) {
  // The third argument is the number of columns. The calls without it expect 4.
  const SimfileNotes notes = DecodeSmNotes("00000001\n", kSource, 8);
  EXPECT_EQ(Placements(notes), (std::vector<Placed>{{0, 0, 1, 7, NoteKind::kTap}}));
}

// ------------------------------------------------------------------------------- .dwi steps

TEST(DwiStepsTest, BracketsPlaceStepsOnRowsOf192) {
  // A step moves on 24 rows by default, 12 in "(", 8 in "[", 3 in "{" and 1 in "`". In "4(40)4"
  // the steps start at 0, 24, 36 and 48, and the one at 36 is empty. A "<" group is one row unless
  // it has a "0": then "<040>" after an eighth takes rows 24, 25 and 26, and the next step is on
  // 27.
  struct Case {
    std::string_view steps;
    std::vector<int> rows;  // of the left arrows ("4"), counted over the whole chart
  };
  for (const Case& c : std::vector<Case>{
           {"40404040", {0, 48, 96, 144}},                  // eighths
           {"(4444000000000000)", {0, 12, 24, 36}},         // sixteenths
           {"[444]", {0, 8, 16}},                           // 24ths
           {"{444}", {0, 3, 6}},                            // 64ths
           {"`444'", {0, 1, 2}},                            // 192nds
           {"4(40)4", {0, 24, 48}},                         // back to eighths after ")"
           {"4[4]4", {0, 24, 32}},                          // a 24th after an eighth
           {"4(4]4{4}4`4>4", {0, 24, 36, 60, 63, 87, 88}},  // any closer goes back to 8ths
           {"4<040>4", {0, 25, 27}},                        // "<" with a "0": 192nds
           {"00000000 0000\n0004", {15 * 24}},              // blanks and line ends ignored
       }) {
    const SimfileNotes notes = DecodeDwiSteps(c.steps, kSource);
    std::vector<int> rows;
    for (const SimfileNote& note : notes.notes) {
      EXPECT_EQ(note.rows_in_measure, 192);
      // Joins measure and row into one running number: the 16th eighth is 15 * 24 = 360, which is
      // measure 1, row 168.
      rows.push_back(note.measure * 192 + note.row);
    }
    EXPECT_EQ(rows, c.rows) << c.steps;
  }
}

TEST(DwiStepsTest, PanelsGroupsAndHolds) {
  using K = NoteKind;
  // Packs each position into one number, eighth * 10 + column, so 42 is the fifth eighth, column
  // 2. The columns run left, down, up, right. The division by 24 drops remainders, so only strings
  // whose steps all fall on eighths belong here.
  const auto placed = [](std::string_view steps) {
    std::vector<std::pair<int, K>> out;  // (eighth, column) and kind
    for (const SimfileNote& n : DecodeDwiSteps(steps, kSource).notes) {
      out.push_back({(n.measure * 192 + n.row) / 24 * 10 + n.column, n.kind});
    }
    return out;
  };
  using V = std::vector<std::pair<int, K>>;
  // Every panel character: 4 left, 2 down, 8 up, 6 right, 1 7 3 9 A B pairs, 0 and 5 none.
  EXPECT_EQ(placed("42861739AB05"), (V{{0, K::kTap},
                                       {11, K::kTap},
                                       {22, K::kTap},
                                       {33, K::kTap},
                                       {40, K::kTap},
                                       {41, K::kTap},
                                       {50, K::kTap},
                                       {52, K::kTap},
                                       {61, K::kTap},
                                       {63, K::kTap},
                                       {72, K::kTap},
                                       {73, K::kTap},
                                       {81, K::kTap},
                                       {82, K::kTap},
                                       {90, K::kTap},
                                       {93, K::kTap}}));
  // Three and four arrows on one row.
  EXPECT_EQ(placed("<48 6><7 3>"), (V{{0, K::kTap},
                                      {2, K::kTap},
                                      {3, K::kTap},
                                      {10, K::kTap},
                                      {11, K::kTap},
                                      {12, K::kTap},
                                      {13, K::kTap}}));
  // "X!Y": Y's arrows start holds, each ending at its column's next arrow.
  EXPECT_EQ(placed("7!70048"),
            (V{{0, K::kHoldHead}, {2, K::kHoldHead}, {30, K::kTail}, {42, K::kTail}}));
  // Only the arrow named after "!" is held: column 0 becomes a head, while column 3 of the same
  // step stays a tap. The first later "4" ends the hold, and the one after it is a tap again.
  EXPECT_EQ(placed("B!4 6 4 4"),
            (V{{0, K::kHoldHead}, {3, K::kTap}, {13, K::kTap}, {20, K::kTail}, {30, K::kTap}}));
  // Holds work inside a "<" group as well. The last group ends the hold in column 0 and starts one
  // in column 1 on the same row.
  EXPECT_EQ(placed("<4!4 2>0<4 2!2>"),
            (V{{0, K::kHoldHead}, {1, K::kTap}, {20, K::kTail}, {21, K::kHoldHead}}));
  // An unended hold stays a head.
  EXPECT_EQ(placed("2!2"), (V{{1, K::kHoldHead}}));
}

// None of these steps has an arrow, so the count must come from the time covered, rounded up to
// whole measures. Seven eighths and two sixteenths are 7 * 24 + 2 * 12 = 192 rows, exactly one
// measure; a third sixteenth makes 204 and opens a second.
TEST(DwiStepsTest, MeasuresAreThoseTheStepsCover) {
  for (const auto& [steps, measures] :
       std::vector<std::pair<std::string_view, int>>{{"", 0},
                                                     {"0", 1},
                                                     {"00000000", 1},
                                                     {"000000000", 2},
                                                     {"00000000(0000000000000000)", 2},
                                                     {"0000000(00)", 1},
                                                     {"0000000(000)", 2}}) {
    EXPECT_EQ(DecodeDwiSteps(steps, kSource).measure_count, measures) << steps;
  }
}

TEST(DwiStepsTest, FaultsNameTheirLine) {
  struct Case {
    std::string_view steps;
    int line;
    std::string_view what;
  };
  // An unclosed bracket is noticed only at the end but reported on the line where it was opened.
  // Inside "<" no other opening bracket may stand. Letters are case-sensitive: "A" is a pair of
  // arrows, "a" is refused. A control character is shown by its code, since it could not be read
  // in the message.
  for (const Case& c : std::vector<Case>{
           {"0000\n(0000\n0000", 11, "「(」が閉じられていません"},
           {"0000\n`0000", 11, "「`」が閉じられていません"},
           {"00\n<48\n", 11, "「<」が閉じられていません"},
           {"00\n<40\n", 11, "「<」が閉じられていません"},
           {"00\n<4(8>\n", 11, "「<」の中に「(」があります"},
           {"00\n<4<8>>\n", 11, "「<」の中に「<」があります"},
           {"0000\n\n00C0", 12, "譜面に使えない文字「C」があります"},
           {"00a0", 10, "譜面に使えない文字「a」があります"},
           {"00\t\x01", 10, "(0x01)"},
           {"4!", 10, "「!」の後に矢印がありません"},
           {"4!X", 10, "譜面に使えない文字「X」"},
           {"\n!4", 11, "「!」の前に矢印がありません"},
       }) {
    const std::string error = ErrorOf([&] { DecodeDwiSteps(c.steps, kSource); });
    EXPECT_THAT(error, HasSubstr("の " + std::to_string(c.line) + " 行目: ")) << c.steps;
    EXPECT_THAT(error, HasSubstr(std::string(c.what))) << c.steps;
  }
}

// ---------------------------------------------------------------------------------- counts

TEST(NoteCountsTest, CountsEachKindAndThoseOffTheGrid) {
  const SimfileNotes notes =
      DecodeSmNotes("1200\n0000\n0300\n0000\n,\n1M00\n0L00\nF00K\n,\n0010\n0200\nX000\n", kSource);
  NoteCounts expected;
  // The values follow the order of NoteKind. The text has no roll, hence the one 0, and the tail
  // comes after it.
  expected.by_kind = {3, 2, 0, 1, 1, 1, 1, 1, 1};
  // With 3 rows, row 1 gives 16 / 3 and row 2 gives 32 / 3, neither of them whole. That makes L, F
  // and K in the second measure and 2 and X in the third. Row 0 is on the grid for any row count.
  expected.off_grid = 5;  // every note on rows 1 and 2 of the two measures of 3 rows
  EXPECT_EQ(CountNotes(notes), expected);
  EXPECT_EQ(CountNotes(notes).of(NoteKind::kHoldHead), 2);
}

TEST(NoteCountsTest, AKeysoundIndexCountsAsOneKeysound) {
  // An indexed tap or hold counts under its own kind and as a keysound, while an indexed K counts
  // once. The counts add up to 6 for these 4 notes, so their sum is not the number of notes.
  const NoteCounts counts = CountNotes(DecodeSmNotes("1[1]K[2]K2[3]\n", kSource));
  EXPECT_EQ(counts.of(NoteKind::kKeysound), 4);  // the indexed tap and hold, and both K
  EXPECT_EQ(counts.of(NoteKind::kTap), 1);
  EXPECT_EQ(counts.of(NoteKind::kHoldHead), 1);
}

// ---------------------------------------------------------------------- a chart of a file

TEST(ChartNotesTest, DecodesOnlyTheChosenChartWithFileLines) {
  // The first chart's rows are bad on purpose. Reading the file must accept them, and decoding the
  // second chart must not look at them. The comment after "1000" must not count towards the row's
  // width.
  const std::string sm =
      "#TITLE:x;\r\n"
      "#NOTES:\r\n     dance-double:\r\n     :\r\n     Hard:\r\n     5:\r\n     0:\r\n"
      "bad rows\r\n;\r\n"
      "#NOTES:\r\n     dance-single:\r\n     :\r\n     Easy:\r\n     3:\r\n     0,0:\r\n"
      "1000 // a comment\r\n0000\r\n0000\r\n0002\r\n;\r\n";
  const SimfileContents contents = ReadSimfileContents(sm, SimfileFormat::kSm, "a.sm");
  ASSERT_EQ(contents.charts.size(), 2u);
  // Takes the text the contents were read from, along with one of their charts.
  const SimfileNotes notes =
      DecodeChartNotes(sm, contents, contents.charts[1], SimfileFormat::kSm, "a.sm");
  ASSERT_EQ(notes.notes.size(), 2u);
  EXPECT_EQ(notes.notes[0].line, 16);
  EXPECT_EQ(notes.notes[1].line, 19);
  EXPECT_THAT(ErrorOf([&] {
                DecodeChartNotes(sm, contents, contents.charts[0], SimfileFormat::kSm, "a.sm");
              }),
              HasSubstr("ﾌｧｲﾙ a.sm の 8 行目: 譜面の行は 4 文字"));

  const std::string ssc =
      "#VERSION:0.83;\n#NOTEDATA:;\n#STEPSTYPE:dance-single;\n#DIFFICULTY:Hard;\n#NOTES:\n"
      "0000\n,\n,\n;\n";
  const SimfileContents ssc_contents = ReadSimfileContents(ssc, SimfileFormat::kSsc, "a.ssc");
  EXPECT_THAT(ErrorOf([&] {
                DecodeChartNotes(ssc, ssc_contents, ssc_contents.charts[0], SimfileFormat::kSsc,
                                 "a.ssc");
              }),
              HasSubstr("ﾌｧｲﾙ a.ssc の 8 行目: 行のない小節"));

  const std::string dwi = "#TITLE:x;\n#SINGLE:BASIC:3:\n0000\n(0008;\n";
  const SimfileContents dwi_contents = ReadSimfileContents(dwi, SimfileFormat::kDwi, "a.dwi");
  EXPECT_THAT(ErrorOf([&] {
                DecodeChartNotes(dwi, dwi_contents, dwi_contents.charts[0], SimfileFormat::kDwi,
                                 "a.dwi");
              }),
              HasSubstr("ﾌｧｲﾙ a.dwi の 4 行目: 「(」が閉じられていません"));
}

}  // namespace
}  // namespace quillforge
