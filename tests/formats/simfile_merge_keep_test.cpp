// The merge on real-shaped files (holds, mines, freeze arrows, authors, charts with timing of
// their own, two charts of one difficulty, the two loose forms the games read): what the export
// keeps of the chart it replaces, and which chart it replaces.
#include <gtest/gtest.h>

#include <string>

#include "formats/format_writers.h"
#include "formats/simfile_merge.h"
#include "formats/simfile_writer.h"
#include "formats/song_field_table.h"
#include "tests/formats/simfile_fixtures.h"

namespace quillforge {
namespace {

const std::vector<SongMeasure>& Measures() {
  static const std::vector<SongMeasure> measures =
      SongMeasuresFromChartLines({"#001:1000", "#002:0000000000000004"});
  return measures;
}

std::string Merge(std::string_view text, SimfileFormat format, const SongSettings& song,
                  const std::optional<SourceChart>& source = std::nullopt) {
  const SimfileContents contents = ReadSimfileContents(text, format, "song");
  return MergedSimfileText(text, contents, format, song, Measures(),
                           PlanMerge(contents, format, song.difficulty, source));
}

std::string Between(std::string_view text, std::string_view from, std::string_view to) {
  const std::size_t begin = text.find(from);
  EXPECT_NE(begin, std::string_view::npos) << from;
  const std::size_t end = text.find(to, begin);
  EXPECT_NE(end, std::string_view::npos) << to;
  return std::string(text.substr(begin, end - begin));
}

// A .ssc as an editor of the games writes it: the Hard chart has timing of its own.
const std::string& kSsc = fixtures::kSscOwnTiming;

SongSettings SscHard() {
  SongSettings song;
  song.title = "Sakura";
  song.artist = "Someone";
  song.music = "sakura.ogg";
  song.bpm = 120;  // as the Hard chart plays
  song.offset = -0.5;
  song.difficulty = Difficulty::kHard;
  song.meter = 10;
  return song;
}

TEST(SscMergeKeeps, EveryTagOfTheReplacedBlockButWhatTheEditorWrites) {
  const std::string merged = Merge(kSsc, SimfileFormat::kSsc, SscHard());
  // Up to the Hard chart's difficulty, and the Easy chart, byte for byte.
  const std::size_t hard = kSsc.find("#DIFFICULTY:Hard;");
  EXPECT_EQ(merged.substr(0, hard), kSsc.substr(0, hard));
  const std::string kept_tags = Between(kSsc, "#CREDIT:Bob;", "#NOTES:");
  EXPECT_NE(merged.find(kept_tags), std::string::npos);  // timing of its own, byte for byte
  EXPECT_EQ(Between(merged, "#DIFFICULTY:Hard", "#CREDIT:Bob;"),
            "#DIFFICULTY:Hard;\r\n#METER:10;\r\n#RADARVALUES:" + format_writers::ZeroRadarValues() +
                ";\r\n");
  EXPECT_EQ(merged.substr(merged.find("#NOTES:", hard)),
            ChartText(SimfileFormat::kSsc, SscHard(), Measures(), "\r\n")
                    .substr(ChartText(SimfileFormat::kSsc, SscHard(), Measures(), "\r\n")
                                .find("#NOTES:")) +
                "\r\n");
}

TEST(SscMergeKeeps, TheChartsOwnTimingAsWhatTheFormShowsAndWhatAChangeWrites) {
  const SimfileContents contents = ReadSimfileContents(kSsc, SimfileFormat::kSsc, "song");
  const FileSongValues file = SongValuesOf(contents, SimfileFormat::kSsc);
  EXPECT_EQ(file.Number(SongField::kBpm), 150);
  EXPECT_EQ(file.PlayedBy(Difficulty::kEasy).Number(SongField::kBpm), 150);
  EXPECT_EQ(file.PlayedBy(Difficulty::kHard).Number(SongField::kBpm), 120);
  EXPECT_EQ(file.PlayedBy(Difficulty::kHard).Number(SongField::kOffset), -0.5);

  // The same values as the Hard chart plays: no song tag changes.
  const std::string same = Merge(kSsc, SimfileFormat::kSsc, SscHard());
  EXPECT_EQ(same.substr(0, same.find("\r\n\r\n")), kSsc.substr(0, kSsc.find("\r\n\r\n")));

  SongSettings song = SscHard();
  song.bpm = 90;
  song.offset = -0.25;
  const std::string changed = Merge(kSsc, SimfileFormat::kSsc, song);
  EXPECT_EQ(changed.substr(0, changed.find("\r\n\r\n")), kSsc.substr(0, kSsc.find("\r\n\r\n")));
  EXPECT_NE(changed.find("#OFFSET:-0.250000;\r\n#BPMS:0.000000=90.000000,4=60;\r\n#STOPS:2=1;"),
            std::string::npos)
      << changed;
}

// A .sm with an author in each chart and two charts the games count as Hard.
const std::string& kSm = fixtures::kSmTwoHards;

TEST(SmMergeKeeps, TheAuthorAndLeavesTheOtherChartOfTheDifficultyAlone) {
  SongSettings song;
  song.title = "Sakura";
  song.bpm = 140;
  song.difficulty = Difficulty::kHard;
  song.meter = 9;
  const SimfileContents contents = ReadSimfileContents(kSm, SimfileFormat::kSm, "song");
  const MergePlan plan = PlanMerge(contents, SimfileFormat::kSm, Difficulty::kHard);
  ASSERT_NE(plan.replaced, nullptr);
  EXPECT_EQ(plan.replaced->line, 5);
  ASSERT_EQ(plan.same_difficulty.size(), 1u);
  EXPECT_EQ(plan.same_difficulty[0]->line, 18);

  const std::string merged = Merge(kSm, SimfileFormat::kSm, song);
  const std::size_t dave = kSm.find("\n\n//---------------dance-single - Dave");
  EXPECT_EQ(merged.substr(merged.size() - (kSm.size() - dave)), kSm.substr(dave));
  EXPECT_EQ(merged.substr(0, kSm.find("     Hard:")), kSm.substr(0, kSm.find("     Hard:")));
  EXPECT_EQ(ReadSimfileContents(merged, SimfileFormat::kSm, "m").charts.size(), 2u);
}

TEST(MergePlan, ReplacesTheSourceChartWhileItIsThereAndSaysWhenItIsNot) {
  const SimfileContents contents = ReadSimfileContents(kSm, SimfileFormat::kSm, "song");
  // The Heavy chart was brought in: it is replaced, the Hard one stays.
  MergePlan plan = PlanMerge(contents, SimfileFormat::kSm, Difficulty::kHard, SourceChart{1, "Heavy"});
  EXPECT_EQ(plan.replaced, &contents.charts[1]);
  EXPECT_FALSE(plan.source_gone);
  ASSERT_EQ(plan.same_difficulty.size(), 1u);
  EXPECT_EQ(plan.same_difficulty[0], &contents.charts[0]);
  // Gone (another chart stands there, or nothing): the difficulty decides, and the plan says so.
  for (const SourceChart& gone : {SourceChart{1, "Challenge"}, SourceChart{5, "Heavy"}}) {
    plan = PlanMerge(contents, SimfileFormat::kSm, Difficulty::kHard, gone);
    EXPECT_EQ(plan.replaced, &contents.charts[0]);
    EXPECT_TRUE(plan.source_gone);
  }
}

// A .dwi with freeze arrows in the chart replaced and in the one that stays.
const std::string& kDwi = fixtures::kDwiFreezes;

TEST(DwiMergeKeeps, EveryOtherChartByteForByte) {
  SongSettings song;
  song.title = "Sakura";
  song.bpm = 140;
  song.offset = -0.01;
  song.difficulty = Difficulty::kHard;
  song.meter = 9;
  const std::string maniac = "#SINGLE:MANIAC:9:\r\n(4!4000000000000000)\r\n40000000;";
  EXPECT_EQ(Merge(kDwi, SimfileFormat::kDwi, song),
            kDwi.substr(0, kDwi.find(maniac)) +
                ChartText(SimfileFormat::kDwi, song, Measures(), "\r\n") +
                kDwi.substr(kDwi.find(maniac) + maniac.size()));
}

TEST(LooseForms, KeepEveryByteAndALastTagWithoutSemicolonGetsItWhenSomethingFollows) {
  SongSettings song;
  song.title = "T";
  song.bpm = 120;
  song.difficulty = Difficulty::kEasy;
  const struct {
    SimfileFormat format;
    std::string file;
    std::string kept;  // the file's bytes the merge begins with
    std::string then;  // what follows them
  } cases[] = {
      // Blanks before ":" stay; the title is the same, so only the chart is added.
      {SimfileFormat::kSm, "#TITLE :T;\n#BPMS\t:0=120;\n", "#TITLE :T;\n#BPMS\t:0=120;\n",
       "\n//----"},
      // A new chart after a last tag without ";": the ";" goes right after its value.
      {SimfileFormat::kSm, "#TITLE:T;\n#BPMS:0=120 // end\n", "#TITLE:T;\n#BPMS:0=120",
       "; // end\n\n//----"},
      {SimfileFormat::kDwi, "#TITLE:T;\r\n#BPM:120", "#TITLE:T;\r\n#BPM:120", ";\r\n#SINGLE:"},
      // A chart after a last chart without ";".
      {SimfileFormat::kDwi, "#TITLE:T;\r\n#BPM:120;\r\n#SINGLE:MANIAC:9:0000\r\n",
       "#TITLE:T;\r\n#BPM:120;\r\n#SINGLE:MANIAC:9:0000", ";\r\n#SINGLE:BASIC"},
      // A changed song tag added after a last tag without ";".
      {SimfileFormat::kDwi, "#BPM:120", "#BPM:120", ";\r\n#TITLE:T;"},
  };
  for (const auto& c : cases) {
    const std::string merged = Merge(c.file, c.format, song);
    EXPECT_EQ(merged.substr(0, c.kept.size() + c.then.size()), c.kept + c.then) << merged;
    // What the export wrote reads back, and a second export changes nothing.
    EXPECT_EQ(Merge(merged, c.format, song), merged);
  }
  // A replaced last chart without ";" is ended by the new chart's own.
  const std::string file = "#TITLE:T;\r\n#BPM:120;\r\n#SINGLE:BASIC:1:0000\r\n";
  EXPECT_EQ(Merge(file, SimfileFormat::kDwi, song),
            "#TITLE:T;\r\n#BPM:120;\r\n" +
                ChartText(SimfileFormat::kDwi, RoundedAsWritten(SimfileFormat::kDwi, song), Measures(), "\r\n") +
                "\r\n");
}

}  // namespace
}  // namespace quillforge
