// A chart exported back into the file it came from, with nothing changed, changes no byte: the
// merge keeps a chart whose notes are already the steps it would write, with their radar values
// and layout, and writes only what changed.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "formats/chart_steps_match.h"
#include "formats/decimal_text.h"
#include "formats/simfile_import.h"
#include "formats/simfile_merge.h"
#include "formats/simfile_writer.h"
#include "tests/formats/simfile_fixtures.h"

namespace quillforge {
namespace {

TEST(SameSteps, AreTheSameArrowsOnTheSameSixteenthsWhateverTheRowCount) {
  const struct {
    const char* name;
    std::string notes;  // .sm notes
    ChartLines lines;
    bool same;
  } cases[] = {
      {"as written", "1000\n0000\n0100\n0000\n", {"#001:1020"}, true},
      {"12 rows on the grid, rows written out",
       "1000\n0000\n0000\n0110\n0000\n0000\n0000\n0000\n0000\n0000\n0000\n0000\n",
       {"#001:1600"},
       true},
      {"192 rows",
       [] {
         std::string rows;
         for (int row = 0; row < 192; ++row) rows += row == 180 ? "0001\n" : "0000\n";
         return rows;
       }(),
       {"#001:0000000000000008"},
       true},
      {"three and four arrows", "1110\n1111\n0000\n0000\n", {"#001:7f00"}, true},
      {"another arrow", "1000\n0000\n0000\n0000\n", {"#001:2000"}, false},
      {"another row", "1000\n0000\n0000\n0000\n", {"#001:0100"}, false},
      {"an arrow more", "1000\n0000\n0000\n0000\n", {"#001:1001"}, false},
      {"another measure", "1000\n0000\n0000\n0000\n", {"#002:1000"}, false},
      {"a hold", "2000\n3000\n0000\n0000\n", {"#001:1000"}, false},
      {"a mine beside the same taps", "1000\n0M00\n0000\n0000\n", {"#001:1000"}, false},
      {"3 rows: off the grid", "1000\n0000\n0100\n", {"#001:1000"}, false},
      {"12 rows: a tap off the grid where the chart has its step",
       "1000\n0100\n0000\n0000\n0000\n0000\n0000\n0000\n0000\n0000\n0000\n0000\n",
       {"#001:1200000000000000"},
       false},
      {"empty measures at the end of the file",
       "1000\n0000\n0000\n0000\n,\n0000\n,\n0000\n",
       {"#001:1000"},
       true},
      {"empty measures at the end of the chart",
       "1000\n0000\n0000\n0000\n",
       {"#001:1000", "#003:0000"},
       true},
      {"an empty measure between", "0000\n,\n1000\n0000\n0000\n0000\n", {"#002:1000"}, true},
      {"no notes and one empty measure", "", {}, true},
      {"no notes and a step", "", {"#001:1000"}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SameSteps(DecodeSmNotes(c.notes, NotesSource{"t.sm", 1}),
                        SongMeasuresFromChartLines(c.lines)),
              c.same);
  }
}

// ------------------------------------------------------------------- charts of other tools

std::mt19937& Random() {
  static std::mt19937 random(2121);
  return random;
}
int Uniform(int low, int high) {
  return std::uniform_int_distribution(low, high)(Random());
}

// Chart lines the editor writes: numbers in any order, repeated, with gaps, 4, 8 or 16 rows.
ChartLines RandomLines() {
  ChartLines lines;
  const int count = Uniform(1, 10);
  for (int i = 0; i < count; ++i) {
    std::string line = "#" + std::to_string(Uniform(1, 12)) + ":";
    const int width = std::array{4, 8, 16}[static_cast<std::size_t>(Uniform(0, 2))];
    for (int d = 0; d < width; ++d) {
      // Half the rows empty, so that many measures fit on fewer rows.
      line += Uniform(0, 1) == 0 ? '0' : step_chars[static_cast<std::size_t>(Uniform(1, 15))];
    }
    lines.push_back(line);
  }
  return lines;
}

// The rows of each measure as another tool may write them: any row count that holds its
// steps, 4 to 192.
std::string SmNotesOfAnotherTool(const std::vector<SongMeasure>& measures) {
  std::string text = "\n";
  for (std::size_t m = 0; m < measures.size(); ++m) {
    std::vector<int> fitting;
    for (const int rows : {4, 8, 12, 16, 24, 32, 48, 64, 96, 192}) {
      bool fits = true;
      for (int r = 0; r < kRowsPerMeasure; ++r) {
        if (measures[m].steps[r] != 0 && r * rows % kRowsPerMeasure != 0) fits = false;
      }
      if (fits) fitting.push_back(rows);
    }
    const int rows = fitting[static_cast<std::size_t>(Uniform(0, int(fitting.size()) - 1))];
    if (m > 0) text += Uniform(0, 1) == 0 ? ",\n" : ",  // measure " + std::to_string(m + 1) + "\n";
    for (int row = 0; row < rows; ++row) {
      const int sixteenth = row * kRowsPerMeasure / rows;
      const std::uint8_t mask =
          row * kRowsPerMeasure % rows == 0 ? measures[m].steps[sixteenth] : 0;
      for (int column = 0; column < 4; ++column) text += mask >> column & 1 ? '1' : '0';
      text += '\n';
    }
  }
  return text;
}

// .dwi: eighths, "(" sixteenths, "{" 64ths or "`" 192nds, blanks between, "<...>" for three or
// four arrows.
std::string DwiStepsOfAnotherTool(const std::vector<SongMeasure>& measures) {
  constexpr char kPanels[16] = {'0', '4', '2', '1', '8', '7', 'A', 0,
                                '6', 'B', '3', 0,   '9', 0,   0,   0};
  const auto row_text = [&](std::uint8_t mask) -> std::string {
    if (kPanels[mask] != 0) return std::string(1, kPanels[mask]);
    std::string group = "<";
    for (const std::uint8_t arrow : {1, 2, 4, 8}) {
      if (mask & arrow) group += kPanels[arrow];
    }
    return group + ">";
  };
  std::string text = "\n";
  for (const SongMeasure& measure : measures) {
    bool eighths = true;
    for (int r = 1; r < kRowsPerMeasure; r += 2) eighths = eighths && measure.steps[r] == 0;
    const int pick = Uniform(eighths ? 0 : 1, 3);
    const int per_sixteenth = std::array{0, 1, 4, 12}[static_cast<std::size_t>(pick)];
    if (pick == 0) {
      for (int r = 0; r < kRowsPerMeasure; r += 2) text += row_text(measure.steps[r]);
    } else {
      text += std::array{"", "(", "{", "`"}[static_cast<std::size_t>(pick)];
      for (int r = 0; r < kRowsPerMeasure; ++r) {
        text += row_text(measure.steps[r]) + std::string(per_sixteenth - 1, '0');
      }
      text += std::array{"", ")", "}", "'"}[static_cast<std::size_t>(pick)];
    }
    text += Uniform(0, 1) == 0 ? "\n" : " ";
  }
  return text;
}

// The file with the chart's notes value written anew.
std::string WithNotes(const std::string& file, SimfileFormat format, std::size_t chart,
                      const std::string& notes) {
  const SimfileContents contents = ReadSimfileContents(file, format, "f");
  const TagValue& value = contents.tags[contents.charts[chart].last_tag].values.back();
  return file.substr(0, value.begin) + notes + file.substr(value.end);
}

// The song as the file has it for the chart: what the export form proposes.
SongSettings SongOf(const SimfileContents& contents, SimfileFormat format,
                    const SimfileChart& chart) {
  // The fixtures give every field a value.
  SongSettings song =
      SongValuesOf(contents, format, &chart).song;
  song.difficulty = *DifficultyFromAnyName(chart.difficulty);
  song.meter = ParseWholeNumber(chart.meter).value_or(1);
  return song;
}

// Imports the chart and exports it back into the file with the song given: the file as merged.
std::string ExportedBack(const std::string& file, SimfileFormat format, std::size_t choice,
                         const SongSettings& song) {
  const SimfileListing listing = ListSingleCharts(file, format, "f");
  const ImportedChart imported = ImportChart(file, listing, choice, "f");
  EXPECT_TRUE(imported.losses.None());
  const std::size_t index = listing.choices[choice].chart;
  const SourceChart source{index, listing.contents.charts[index].difficulty};
  return MergedSimfileText(file, listing.contents, format, song,
                           SongMeasuresFromChartLines(imported.lines),
                           PlanMerge(listing.contents, format, song.difficulty, source));
}

std::string ExportedBackUnchanged(const std::string& file, SimfileFormat format,
                                  std::size_t choice) {
  const SimfileListing listing = ListSingleCharts(file, format, "f");
  const SimfileChart& chart = listing.contents.charts[listing.choices[choice].chart];
  return ExportedBack(file, format, choice, SongOf(listing.contents, format, chart));
}

const fixtures::Fixture kRealFiles[] = {
    {"kSscOwnTiming", SimfileFormat::kSsc, &fixtures::kSscOwnTiming},
    {"kSmTwoHards", SimfileFormat::kSm, &fixtures::kSmTwoHards},
    {"kDwiFreezes", SimfileFormat::kDwi, &fixtures::kDwiFreezes},
};

// For random charts: a new file, the chart merged into a real multi-chart file, and the chart as
// another tool lays it out in that file (other row counts, radar values, "Heavy"): importing the
// chart and exporting it back with the same song leaves every byte.
TEST(ExportBack, WithNothingChangedLeavesEveryByteOfTheFile) {
  for (int trial = 0; trial < 150; ++trial) {
    std::vector<SongMeasure> measures = SongMeasuresFromChartLines(RandomLines());
    for (int empty = Uniform(0, 2); empty > 0; --empty) measures.emplace_back();
    for (const fixtures::Fixture& real : kRealFiles) {
      SCOPED_TRACE(std::string(real.name) + " trial " + std::to_string(trial));
      const SimfileFormat format = real.format;
      SongSettings fresh_song;
      fresh_song.difficulty = kDifficulties[static_cast<std::size_t>(Uniform(0, 4))];
      fresh_song.meter = Uniform(1, 99);
      const std::string fresh = SimfileText(format, fresh_song, measures);
      ASSERT_EQ(ExportedBack(fresh, format, 0, fresh_song), fresh);

      const std::size_t choice = static_cast<std::size_t>(Uniform(0, 1));
      const SimfileListing listing = ListSingleCharts(*real.text, format, "f");
      const std::size_t index = listing.choices[choice].chart;
      const SongSettings song = SongOf(listing.contents, format, listing.contents.charts[index]);
      const std::string merged = MergedSimfileText(
          *real.text, listing.contents, format, song, measures,
          PlanMerge(listing.contents, format, song.difficulty,
                    SourceChart{index, listing.contents.charts[index].difficulty}));
      ASSERT_EQ(ExportedBack(merged, format, choice, song), merged);

      const std::string other =
          WithNotes(*real.text, format, index,
                    format == SimfileFormat::kDwi ? DwiStepsOfAnotherTool(measures)
                                                  : SmNotesOfAnotherTool(measures));
      ASSERT_EQ(ExportedBackUnchanged(other, format, choice), other) << other;
    }
  }
}

// Only what changed is written: the meter's or the difficulty's value, its layout around it
// staying; the notes, radar values and every other byte stay.
// Blanks around the values of the difficulty and meter tags, radar values of another tool.
const std::string kSscWithBlanks =
    "#VERSION:0.83;\n#TITLE:S;\n#BPMS:0=150;\n#NOTEDATA:;\n#STEPSTYPE:dance-single;\n"
    "#DIFFICULTY: Heavy ;\n#METER: 9 "
    ";\n#RADARVALUES:0.1,0.2;\n#NOTES:\n1000\n0000\n0000\n0000\n;\n";

TEST(ExportBack, WithOnlyTheMeterOrDifficultyChangedChangesOnlyItsBytes) {
  const struct {
    const char* name;
    SimfileFormat format;
    const std::string* file;
    std::size_t choice;
    int meter;              // the new meter, or 0 for the file's
    Difficulty difficulty;  // the new difficulty
    std::string from, to;   // the one change
  } cases[] = {
      {"sm meter", SimfileFormat::kSm, &fixtures::kSmTwoHards, 1, 12, Difficulty::kHard,
       "     Heavy:\n     8:", "     Heavy:\n     12:"},
      {"sm difficulty", SimfileFormat::kSm, &fixtures::kSmTwoHards, 1, 0, Difficulty::kChallenge,
       "     Heavy:\n     8:", "     Challenge:\n     8:"},
      {"ssc meter", SimfileFormat::kSsc, &fixtures::kSscByHand, 0, 5, Difficulty::kMedium,
       "#METER:4;", "#METER:5;"},
      {"ssc difficulty", SimfileFormat::kSsc, &fixtures::kSscByHand, 0, 0, Difficulty::kEasy,
       "#DIFFICULTY:Medium;", "#DIFFICULTY:Easy;"},
      {"ssc meter between blanks", SimfileFormat::kSsc, &kSscWithBlanks, 0, 11, Difficulty::kHard,
       "#METER: 9 ;", "#METER: 11 ;"},
      {"ssc difficulty between blanks", SimfileFormat::kSsc, &kSscWithBlanks, 0, 0,
       Difficulty::kChallenge, "#DIFFICULTY: Heavy ;", "#DIFFICULTY: Challenge ;"},
      {"dwi meter", SimfileFormat::kDwi, &fixtures::kDwiByHand, 0, 10, Difficulty::kEasy,
       "#SINGLE:BASIC:3:", "#SINGLE:BASIC:10:"},
      {"dwi difficulty", SimfileFormat::kDwi, &fixtures::kDwiByHand, 0, 0, Difficulty::kBeginner,
       "#SINGLE:BASIC:3:", "#SINGLE:BEGINNER:3:"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const SimfileListing listing = ListSingleCharts(*c.file, c.format, "f");
    const SimfileChart& chart = listing.contents.charts[listing.choices[c.choice].chart];
    SongSettings song = SongOf(listing.contents, c.format, chart);
    if (c.meter != 0) song.meter = c.meter;
    song.difficulty = c.difficulty;
    std::string expected = *c.file;
    const std::size_t at = expected.find(c.from, chart.begin);
    ASSERT_LT(at, chart.end);
    expected.replace(at, c.from.size(), c.to);
    EXPECT_EQ(ExportedBack(*c.file, c.format, c.choice, song), expected);
  }
}

}  // namespace
}  // namespace quillforge
