// The import's conversion as a table, the choice of a chart, and the round trip through every
// format as a property over random charts.
#include "formats/simfile_import.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "formats/simfile_writer.h"
#include "formats/song_measures.h"
#include "formats/tag_reader.h"

namespace quillforge {
namespace {

using testing::HasSubstr;

// The measure of `rows` rows with the given .sm rows placed at their indexes, others "0000".
std::string Measure(int rows, std::vector<std::pair<int, std::string>> placed) {
  // Each row starts empty, so a case names only the rows it cares about. Indexes in `placed` must
  // lie below `rows`, as nothing checks them, and a second entry for the same row replaces the
  // first. A row's text may be longer than four characters, as in the keysound cases.
  std::vector<std::string> lines(static_cast<std::size_t>(rows), "0000");
  for (auto& [row, text] : placed) lines[static_cast<std::size_t>(row)] = text;
  std::string text;
  // Each row ends its own line, also the last one, so a caller joins two measures with ",\n" and
  // adds nothing else.
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// Runs decoding and conversion straight on a notes value, so a case needs no tags around it and no
// choice of chart.
ImportedChart Converted(std::string_view sm_notes) {
  return ConvertNotes(DecodeSmNotes(sm_notes, NotesSource{"t.sm", 1}));
}

// Row r of n lies at r * 16 / n sixteenths and goes to the nearest whole one, the earlier on a
// tie. Row 11 of 12 is at 14.67 and lands on index 15, still in its measure; row 47 of 48 is at
// 15.67, rounds to 16 and so becomes the first row of the next measure. Columns from the left
// count 1, 2, 4 and 8, and steps that meet on one row are joined: 1 and 8 there give the digit 9.
TEST(ImportConversionTest, EachCaseLandsOnItsRowAndIsCounted) {
  struct Case {
    std::string name;
    std::string notes;
    ChartLines lines;
    // Counts left out of a case are zero and still compared, so a case that gives only its lines
    // also demands that nothing was lost. The cases fill these by position: reordering the fields
    // would silently change what they expect.
    std::int64_t holds = 0, dropped = 0, moved = 0, lone_ends = 0, unended = 0;
  };
  // One note can raise two counts: an end without its head is both dropped and a lone end, and a
  // head without its end is both a hold and unended. An end that closes its hold raises none. In
  // the keysound case the 4 dropped are the indexes of the tap and the hold head, the K together
  // with its index, and the index on the hold's end.
  const std::vector<Case> cases{
      {"4 rows on beats", Measure(4, {{0, "1000"}, {3, "0001"}}), {"#001:1008"}},
      {"8 rows", Measure(8, {{1, "0100"}}), {"#001:02000000"}},
      {"16 rows", Measure(16, {{15, "0010"}}), {"#001:0000000000000004"}},
      {"three and four arrows kept", Measure(4, {{0, "1110"}, {1, "1111"}}), {"#001:7f00"}},
      {"12 rows on the grid", Measure(12, {{3, "1000"}, {6, "0100"}}), {"#001:0120"}},
      {"12 rows off: row 1 of 12 is 1.33",
       Measure(12, {{1, "1000"}}),
       {"#001:0100000000000000"},
       0,
       0,
       1},
      {"24 rows off: row 1 of 24 is 0.67",
       Measure(24, {{1, "1000"}}),
       {"#001:0100000000000000"},
       0,
       0,
       1},
      {"32 rows tie goes earlier: 0.5", Measure(32, {{1, "0001"}}), {"#001:8000"}, 0, 0, 1},
      {"32 rows tie goes earlier: 1.5",
       Measure(32, {{3, "0001"}}),
       {"#001:0800000000000000"},
       0,
       0,
       1},
      {"48 rows off: row 1 is 0.33 and joins",
       Measure(48, {{0, "1000"}, {1, "0100"}}),
       {"#001:3000"},
       0,
       0,
       1},
      {"48 rows on the grid", Measure(48, {{3, "0010"}, {24, "0001"}}), {"#001:0400000080000000"}},
      {"192 rows off near the end of the last measure: a new measure",
       Measure(192, {{191, "1000"}}),
       {"#001:0000", "#002:1000"},
       0,
       0,
       1},
      {"48 rows: past the last row to row 1 of the next, joining",
       Measure(48, {{47, "1000"}}) + ",\n" + Measure(4, {{0, "0001"}}),
       {"#001:0000", "#002:9000"},
       0,
       0,
       1},
      {"12 rows: 14.67 stays in the measure",
       Measure(12, {{11, "1000"}}),
       {"#001:0000000000000001"},
       0,
       0,
       1},
      {"192 rows on the grid", Measure(192, {{12, "0001"}}), {"#001:0800000000000000"}},
      {"hold and roll become steps, ends dropped",
       Measure(4, {{0, "2400"}, {2, "3300"}}),
       {"#001:3000"},
       2},
      {"an end without its hold", Measure(4, {{0, "3000"}}), {"#001:0000"}, 0, 1, 0, 1},
      {"a hold without its end", Measure(4, {{0, "0200"}}), {"#001:2000"}, 1, 0, 0, 0, 1},
      {"a second head before the end",
       Measure(4, {{0, "2000"}, {1, "2000"}, {2, "3000"}}),
       {"#001:1100"},
       2,
       0,
       0,
       0,
       1},
      {"mines, lifts, fakes, keysounds and unknown notes dropped",
       Measure(4, {{0, "MLFK"}, {1, "X001"}}),
       {"#001:0800"},
       0,
       5},
      {"a keysound index: the note stays, the index is dropped once per note",
       Measure(4, {{0, "1[0]2[1]K[2]0"}, {2, "03[3]00"}}),
       {"#001:3000"},
       1,
       4},
      {"off-grid hold head: a step, moved",
       Measure(12, {{1, "2000"}, {2, "3000"}}),
       {"#001:0100000000000000"},
       1,
       0,
       1},
      {"off-grid mine: dropped, not moved", Measure(12, {{1, "M000"}}), {"#001:0000"}, 0, 1},
      {"empty measures keep their numbers",
       Measure(4, {}) + ",\n" + Measure(16, {}) + ",\n" + Measure(4, {{0, "1000"}}),
       {"#001:0000", "#002:0000", "#003:1000"}},
      {"no measures", "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ImportedChart imported = Converted(c.notes);
    EXPECT_EQ(imported.lines, c.lines);
    EXPECT_EQ(imported.losses.holds, c.holds);
    EXPECT_EQ(imported.losses.dropped, c.dropped);
    EXPECT_EQ(imported.losses.moved, c.moved);
    EXPECT_EQ(imported.losses.lone_ends, c.lone_ends);
    EXPECT_EQ(imported.losses.unended_holds, c.unended);
    // Lone ends and unended holds need no place in this sum, because the cases count each of them
    // under dropped or holds as well.
    EXPECT_EQ(imported.losses.None(), c.holds + c.dropped + c.moved == 0);
  }
}

// Outside brackets a character lasts an eighth, two of the 16 rows; brackets change that length.
// In "0000000(00)8" seven eighths and two sixteenths fill 14 + 2 = 16 rows, so the 8 opens measure
// 2. A character after "!" starts a hold on that arrow, and the arrow's next appearance ends it
// without becoming a step: the last 2 of "<48>0<2!2 6>0 2 0" falls on row index 8, where the
// expected line has 0.
TEST(ImportConversionTest, DwiBracketsAndHoldsConvert) {
  struct Case {
    std::string_view steps;
    ChartLines lines;
    std::int64_t holds = 0, moved = 0;
  };
  for (const Case& c : std::vector<Case>{
           {"40008000", {"#001:1040"}},
           {"(4000000000000008)", {"#001:1000000000000004"}},
           {"0000000(00)8", {"#001:0000", "#002:4000"}},
           {"[04]", {"#001:0100000000000000"}, 0, 1},    // a 24th: 0.67 of a 16th, row 2
           {"{4000000000000000}000000", {"#001:1000"}},  // 64ths on the grid
           {"`4' 0000000", {"#001:1000"}},               // one 192nd, then 8ths
           {"<48>0<2!2 6>0 2 0", {"#001:5a00"}, 1},
           {"4!4 000 4 000", {"#001:1000"}, 1},
       }) {
    const ImportedChart imported = ConvertNotes(DecodeDwiSteps(c.steps, NotesSource{"t.dwi", 1}));
    EXPECT_EQ(imported.lines, c.lines) << c.steps;
    EXPECT_EQ(imported.losses.holds, c.holds) << c.steps;
    EXPECT_EQ(imported.losses.moved, c.moved) << c.steps;
  }
}

TEST(ImportConversionTest, TheFirstFiveLinesWithLossesAreNamed) {
  std::string notes;
  for (int measure = 0; measure < 8; ++measure) {
    if (measure > 0) notes += ",\n";
    notes += Measure(4, {{0, measure % 2 == 0 ? "M000" : "1000"}, {1, "M000"}});
  }
  // The numbers are chart lines, that is measures, not lines of the notes text. All eight measures
  // lose a mine; those at even indexes lose two and are still named once, and the list stops after
  // five.
  EXPECT_EQ(Converted(notes).losses.first_lines, (std::vector<std::int32_t>{1, 2, 3, 4, 5}));
}

// A chart of `measures` empty measures of 4 rows, the last with `last` in its place, as .sm.
std::string LongChartSm(int measures, const std::string& last) {
  // The loop starts at 1 because `last` is itself one of the measures. Each empty measure takes
  // the five characters "0000,", which the reserve counts on to avoid regrowing a text of
  // megabytes.
  std::string notes;
  notes.reserve(static_cast<std::size_t>(measures) * 5 + last.size());
  for (int i = 1; i < measures; ++i) notes += "0000,";
  notes += last;
  // The description and radar values are left empty, but their colons must stay: the notes are
  // found by their place among the fields.
  return "#NOTES:dance-single::Hard:9::\n" + notes + ";\n";
}

// The limit applies to the measures after rounding, not to those in the file. Row 191 of 192 is at
// 15.92 and rounds into a following measure, so a chart one short of the limit grows to exactly
// the limit and passes, while one already at the limit goes over.
TEST(ImportLimitTest, AChartOverTheLimitIsRefusedAlsoWhenAMovedNoteMakesItSo) {
  const std::string off_grid_last = Measure(192, {{191, "1000"}});  // moves to the next measure
  struct Case {
    std::string name;
    int measures;
    std::string last;
    bool refused;
  };
  for (const Case& c : std::vector<Case>{
           {"at the limit", kMostExportedMeasures, Measure(4, {{3, "1000"}}), false},
           {"one short, a note moved into the last", kMostExportedMeasures - 1, off_grid_last,
            false},
           {"at the limit, a note moved past it", kMostExportedMeasures, off_grid_last, true},
           {"over the limit", kMostExportedMeasures + 1, Measure(4, {}), true},
       }) {
    SCOPED_TRACE(c.name);
    const std::string text = LongChartSm(c.measures, c.last);
    // Listing stays outside the try block, so it must succeed even for a chart that is too long;
    // only the import may refuse it.
    const SimfileListing listing = ListSingleCharts(text, SimfileFormat::kSm, "s.sm");
    try {
      const ImportedChart imported = ImportChart(text, listing, 0, "s.sm");
      EXPECT_FALSE(c.refused);
      // Both accepted cases end at the limit: one has that many measures in the file, the other
      // gains its last from the moved note.
      EXPECT_EQ(imported.lines.size(), static_cast<std::size_t>(kMostExportedMeasures));
    } catch (const SimfileError& e) {
      EXPECT_TRUE(c.refused);
      EXPECT_THAT(e.what(), HasSubstr("ﾌｧｲﾙ s.sm の譜面は長すぎます (1000000 小節まで)"));
    }
  }
}

// ------------------------------------------------------------------------ the chart choice

const std::string kTwoHards =
    "#TITLE:Song;\n"
    "#NOTES:\n     dance-double:\n     :\n     Hard:\n     9:\n     :\n00000000\n;\n"
    "#NOTES:\n     dance-single:\n     Alice:\n     Hard:\n     9:\n     :\n1000\n;\n"
    "#NOTES:\n     dance-single:\n     :\n     Easy:\n     3:\n     :\n0100\n;\n"
    "#NOTES:\n     dance-single:\n     Bob:\n     Heavy:\n     10:\n     :\n0010\n;\n";

// Choices are numbered from 1 for the user but returned as indexes from 0, and the double chart
// takes no number. "Heavy" counts as Hard, which is why asking for Hard finds two charts, and
// "BASIC" finds the Easy one.
TEST(ChartChoiceTest, ListsDanceSingleChartsAndPicksByDifficultyOrNumber) {
  const SimfileListing listing = ListSingleCharts(kTwoHards, SimfileFormat::kSm, "s.sm");
  EXPECT_EQ(ChoiceListText(listing), "1: Hard 9 Alice\n2: Easy 3\n3: Heavy 10 Bob\n");
  const auto picked = [&](ChartPick pick) { return PickChart(listing, pick); };
  using R = std::variant<std::size_t, std::string>;
  EXPECT_EQ(picked({"easy", {}}), R{std::size_t{1}});
  EXPECT_EQ(picked({"BASIC", {}}), R{std::size_t{1}});
  EXPECT_EQ(picked({{}, 3}), R{std::size_t{2}});
  // A refused pick returns its message in place of an index; `std::get` throws if an index came
  // back, which fails the test.
  EXPECT_THAT(std::get<std::string>(picked({"Hard", {}})),
              HasSubstr("難易度 Hard の譜面が 2 つあります. --chart で番号を選んでください:\n1: "));
  EXPECT_THAT(std::get<std::string>(picked({"Challenge", {}})),
              HasSubstr("難易度 Challenge の dance-single の譜面がありません"));
  EXPECT_THAT(std::get<std::string>(picked({})), HasSubstr("譜面が 3 つあります"));
  EXPECT_THAT(std::get<std::string>(picked({{}, 4})), HasSubstr("1 から 3 までです"));
  // The 2 indexes the listed choices, not the file's charts: it means Bob's chart, the fourth in
  // the file, whose arrow in the third column gives the digit 4.
  EXPECT_EQ(ImportChart(kTwoHards, listing, 2, "s.sm").lines, (ChartLines{"#001:4000"}));
}

TEST(ChartChoiceTest, OnlyTheChosenChartIsDecoded) {
  const std::string text =
      "#NOTES:\n dance-single:\n:\nHard:\n9:\n:\nbroken\n;\n"
      "#NOTES:\n dance-single:\n:\nEasy:\n1:\n:\n1000\n;\n";
  // Listing must get past the unreadable notes of the first chart, so that one bad chart does not
  // keep the others from being imported.
  const SimfileListing listing = ListSingleCharts(text, SimfileFormat::kSm, "s.sm");
  EXPECT_EQ(ImportChart(text, listing, 1, "s.sm").lines, (ChartLines{"#001:1000"}));
  EXPECT_THROW(ImportChart(text, listing, 0, "s.sm"), SimfileError);
}

TEST(ChartChoiceTest, AFileWithoutADanceSingleChartIsRefused) {
  for (const auto& [text, what] : std::vector<std::pair<std::string, std::string>>{
           {"#TITLE:x;\n", "ﾌｧｲﾙ s.sm に dance-single の譜面がありません"},
           {"#NOTES:dance-double::Hard:9::00000000;\n",
            "に dance-single の譜面がありません (dance-double などの譜面だけがあります)"}}) {
    try {
      ListSingleCharts(text, SimfileFormat::kSm, "s.sm");
      // Reached only when no exception came, which would otherwise let the case pass unnoticed.
      ADD_FAILURE() << text;
    } catch (const SimfileError& e) {
      EXPECT_THAT(e.what(), HasSubstr(what));
    }
  }
}

// ------------------------------------------------------------------------ the round trip

// For every chart exported to each format, importing the export gives the chart back: one line
// per measure number, the last line of each number as the export takes it, empty lines for gaps.
TEST(ImportRoundTripTest, ExportThenImportGivesTheChartBack) {
  // The fixed seed makes a failing trial come back on the next run.
  std::mt19937 random(21);
  for (int trial = 0; trial < 300; ++trial) {
    ChartLines lines;
    const int count = std::uniform_int_distribution(0, 12)(random);
    for (int i = 0; i < count; ++i) {
      const int width = std::array{4, 8, 16}[std::uniform_int_distribution(0, 2)(random)];
      // At most 12 lines spread over 14 numbers leave gaps, and numbers may repeat or come in any
      // order; a count of 0 tries a chart with no lines.
      std::string line = "#" + std::to_string(std::uniform_int_distribution(1, 14)(random)) + ":";
      for (int d = 0; d < width; ++d) {
        line += step_chars[static_cast<std::size_t>(std::uniform_int_distribution(0, 15)(random))];
      }
      lines.push_back(line);
    }
    const std::vector<SongMeasure> measures = SongMeasuresFromChartLines(lines);
    ChartLines expected;
    // The expected lines come from the measures, not from the random lines, since repeats, gaps,
    // order and row counts do not survive the export. A chart of only "#002:1000" is expected back
    // as "#001:0000" and "#002:1000".
    for (std::size_t i = 0; i < measures.size(); ++i) {
      MeasureBuffer buffer;
      for (std::size_t r = 0; r < measures[i].steps.size(); ++r)
        buffer.steps[r] = measures[i].steps[r];
      buffer.measure_no = static_cast<std::int32_t>(i + 1);
      expected.push_back(FormatMeasureLine(buffer));
    }
    for (const SimfileFormat format :
         {SimfileFormat::kSm, SimfileFormat::kSsc, SimfileFormat::kDwi}) {
      const std::string text = SimfileText(format, SongSettings{}, measures);
      const SimfileListing listing = ListSingleCharts(text, format, "r");
      // Stops here if the export did not yield exactly one chart, since the import below takes
      // choice 0.
      ASSERT_EQ(listing.choices.size(), 1u);
      const ImportedChart imported = ImportChart(text, listing, 0, "r");
      ASSERT_EQ(imported.lines, expected) << static_cast<int>(format) << "\n" << text;
      ASSERT_TRUE(imported.losses.None());
    }
  }
}

}  // namespace
}  // namespace quillforge
