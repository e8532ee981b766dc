// The import as the document takes it: the chart as an open leaves it, the chart file proposed
// beside the simfile, the simfile as the export target, the journal; and the real multi-chart
// files, each chart opening with the report's counts matching a count made here.
#include "document/chart_import.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <random>

#include "document/chart_document.h"
#include "document/chart_export.h"
#include "document/export_flow.h"
#include "formats/decimal_text.h"
#include "formats/tag_reader.h"
#include "tests/formats/simfile_fixtures.h"
#include "tests/support/journal_state_text.h"
#include "tests/support/temp_folder.h"

namespace quillforge {
namespace {

using ::testing::HasSubstr;
using testing::TempFolder;

// The report's counts, made here from the notes as written, one character at a time.
struct Counted {
  std::int64_t holds = 0, dropped = 0, moved = 0;
  std::vector<std::int32_t> first_lines;

  void Mark(int measure) {
    const std::int32_t line = measure + 1;
    if (first_lines.size() < kLossLinesShown &&
        (first_lines.empty() || first_lines.back() != line)) {
      first_lines.push_back(line);
    }
  }
};

// .sm and .ssc: "2" and "4" are holds that become steps; "M", "L", "F", "K" and a "3" with no
// hold open in its column are dropped; an arrow on a row of N that is no sixteenth is moved.
Counted CountSmNotes(std::string_view notes) {
  Counted counted;
  std::array<bool, 4> held{};
  int measure = 0;
  std::vector<std::string_view> rows;
  const auto count_measure = [&] {
    const std::size_t n = rows.size();
    for (std::size_t i = 0; i < n; ++i) {
      const bool off = i * 16 % n != 0;
      for (std::size_t c = 0; c < 4; ++c) {
        const char note = rows[i][c];
        bool arrow = note == '1';
        if (note == '2' || note == '4') {
          ++counted.holds;
          held[c] = arrow = true;
          counted.Mark(measure);
        } else if (note == '3') {
          if (!held[c]) {
            ++counted.dropped;
            counted.Mark(measure);
          }
          held[c] = false;
        } else if (std::string_view("MLFK").find(note) != std::string_view::npos) {
          ++counted.dropped;
          counted.Mark(measure);
        }
        if (arrow && off) {
          ++counted.moved;
          counted.Mark(measure);
        }
      }
    }
    rows.clear();
    ++measure;
  };
  std::size_t at = 0;
  while (at <= notes.size()) {
    const std::size_t end = std::min(notes.find_first_of(",\n", at), notes.size());
    const std::string_view row = TrimBlanks(notes.substr(at, end - at));
    if (!row.empty()) rows.push_back(row);
    if (end < notes.size() && notes[end] == ',') count_measure();
    at = end + 1;
  }
  count_measure();
  return counted;
}

// .dwi with eighths and "(...)" sixteenths: each arrow after "!" is a hold that becomes a step
// (the fixtures hold one arrow at a time). Other brackets are not counted here.
Counted CountDwiSteps(std::string_view steps) {
  Counted counted;
  int sixteenths = 0;  // of the character before
  int step = 2;
  int at = 0;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const char c = steps[i];
    if (c == '(') step = 1;
    if (c == ')') step = 2;
    if (std::string_view("[]{}`'").find(c) != std::string_view::npos)
      ADD_FAILURE() << "count " << c;
    if (c == '!') {
      ++counted.holds;
      counted.Mark(sixteenths / 16);
      ++i;  // the held arrow stands on the row already counted
    } else if (c == '<') {
      i = steps.find('>', i);
    }
    if (c == '<' || std::isalnum(static_cast<unsigned char>(c))) {
      sixteenths = at;
      at += step;
    }
  }
  return counted;
}

std::string FileName(const fixtures::Fixture& fixture) {
  return std::string(fixture.name) + "." + std::string(FormatExtension(fixture.format));
}

TEST(ChartImportTest, EveryChartOfTheRealFilesOpensWithTheCountsMadeHere) {
  TempFolder folder;
  for (const fixtures::Fixture& fixture : fixtures::kAll) {
    SCOPED_TRACE(fixture.name);
    TempFolder::Write(folder.PathOf(FileName(fixture)), *fixture.text);
    const SimfileForImport source = ReadSimfileForImport(folder.PathOf(FileName(fixture)));
    // Every fixture has two dance-single charts among its others.
    ASSERT_EQ(source.listing.choices.size(), 2u);
    for (std::size_t choice = 0; choice < 2; ++choice) {
      const SimfileChart& chart =
          source.listing.contents.charts[source.listing.choices[choice].chart];
      const std::string& notes = source.listing.contents.tags[chart.last_tag].values.back().text;
      const Counted counted =
          fixture.format == SimfileFormat::kDwi ? CountDwiSteps(notes) : CountSmNotes(notes);
      const ImportedChart imported = ImportChart(source.text, source.listing, choice, source.path);
      EXPECT_EQ(imported.losses.holds, counted.holds) << choice;
      EXPECT_EQ(imported.losses.dropped, counted.dropped) << choice;
      EXPECT_EQ(imported.losses.moved, counted.moved) << choice;
      EXPECT_EQ(imported.losses.first_lines, counted.first_lines) << choice;
      EXPECT_FALSE(imported.lines.empty());
    }
  }
}

// Beside the counts, where the notes of a file with off-grid and 48-row measures land.
TEST(ChartImportTest, EachChartOfAMultiChartFileOpensWithItsCounts) {
  TempFolder folder;
  TempFolder::Write(folder.PathOf("real.sm"), fixtures::kSmOffGrid);
  const SimfileForImport source = ReadSimfileForImport(folder.PathOf("real.sm"));
  ASSERT_EQ(source.listing.choices.size(), 2u);
  EXPECT_EQ(source.listing.choices[0].description, "Alice");
  EXPECT_EQ(source.listing.choices[1].description, "Bob");

  const ImportedChart easy = ImportChart(source.text, source.listing, 0, source.path);
  EXPECT_EQ(easy.lines, (ChartLines{"#001:1248", "#002:9060"}));
  EXPECT_TRUE(easy.losses.None());

  const ImportedChart hard = ImportChart(source.text, source.listing, 1, source.path);
  // Counted here: heads "2" and "4" (each with its end), one "M" in each of measures 1 and 3,
  // the 12ths at rows 1, 2, 4, 5, 7, 8, 10, 11 and the 48th at row 1.
  EXPECT_EQ(hard.losses.holds, 2);
  EXPECT_EQ(hard.losses.unended_holds, 0);
  EXPECT_EQ(hard.losses.dropped, 2);
  EXPECT_EQ(hard.losses.moved, 9);
  EXPECT_EQ(hard.losses.first_lines, (std::vector<std::int32_t>{1, 2, 3}));
  EXPECT_EQ(hard.lines, (ChartLines{"#001:1080", "#002:1204810248012408", "#003:1000"}));
}

TEST(ChartImportTest, TheDocumentTakesTheChartAsAnOpenAndRemembersTheSimfile) {
  TempFolder folder;
  TempFolder::Write(folder.PathOf("Song.SSC"),
                    "#VERSION:0.83;\n#TITLE:S;\n#NOTEDATA:;\n#STEPSTYPE:dance-double;\n#NOTES:\n"
                    "00000000\n;\n#NOTEDATA:;\n#STEPSTYPE:dance-single;\n#DIFFICULTY:Heavy;\n"
                    "#METER:9;\n#NOTES:\n1000\n,\n0000\n0000\n0000\n0110\n;\n");
  ChartDocument document;
  document.AttachJournal(ChartJournal::Create(folder.PathOf("state"), document.CurrentState()));
  const SimfileForImport source = ReadSimfileForImport(folder.PathOf("Song.SSC"));
  document.TakeImport(source, 0, ImportChart(source.text, source.listing, 0, source.path).lines);

  EXPECT_EQ(document.chart().chart_lines, (ChartLines{"#001:1000"}));
  EXPECT_EQ(document.chart().measure.measure_no, 2);
  EXPECT_EQ(document.chart().measure.step(13), kDown | kUp);
  EXPECT_EQ(document.file_path(), folder.PathOf("Song.vlk"));
  ASSERT_TRUE(document.export_target().has_value());
  EXPECT_EQ(document.export_target()->path, folder.PathOf("Song.SSC"));
  EXPECT_EQ(document.export_target()->format, SimfileFormat::kSsc);
  EXPECT_EQ(document.export_target()->chart, 1u);
  EXPECT_EQ(document.export_target()->difficulty_name, "Heavy");
  EXPECT_EQ(document.export_target()->difficulty, Difficulty::kHard);
  // The journal holds the chart as an open leaves it, nothing unsaved.
  const std::string journal = document.journal()->path();
  EXPECT_EQ(testing::StateText(ReadJournal(TempFolder::Read(journal), journal).state),
            testing::StateText(document.CurrentState()));

  // A restore after a crash brings the simfile back with the chart.
  {
    ChartDocument restored;
    restored.Restore(ReadJournal(TempFolder::Read(journal), journal).state);
    ASSERT_TRUE(restored.export_target().has_value());
    EXPECT_EQ(restored.export_target()->path, folder.PathOf("Song.SSC"));
    EXPECT_EQ(restored.export_target()->format, SimfileFormat::kSsc);
    EXPECT_EQ(restored.export_target()->chart, 1u);
    EXPECT_EQ(restored.export_target()->difficulty_name, "Heavy");
    EXPECT_EQ(restored.export_target()->difficulty, Difficulty::kHard);
    EXPECT_EQ(restored.file_path(), folder.PathOf("Song.vlk"));
  }

  // One undo brings back the chart and the file before the import, and with them no simfile.
  document.Perform(UndoCommand{});
  EXPECT_TRUE(document.chart().chart_lines.empty());
  EXPECT_EQ(document.file_path(), "");
  EXPECT_FALSE(document.export_target().has_value());
  document.Perform(RedoCommand{});
  EXPECT_EQ(document.chart().chart_lines, (ChartLines{"#001:1000"}));
  EXPECT_TRUE(document.export_target().has_value());

  // An open of a chart file forgets the simfile.
  TempFolder::Write(folder.PathOf("c.vlk"), "#001:4000\r\n");
  document.Open(folder.PathOf("c.vlk"));
  EXPECT_FALSE(document.export_target().has_value());
}

// Says yes to everything the export proposes.
class AcceptingQuestions : public ExportQuestions {
 public:
  std::optional<ExportChoice> AskFile(const std::optional<ExportProposal>& proposal) override {
    if (!proposal || !proposal->format) return std::nullopt;
    return ExportChoice{proposal->path, *proposal->format};
  }
  std::optional<SongSettings> AskSettings(SimfileFormat, const SongSettings& proposed,
                                          std::optional<FileSongValues>) override {
    return proposed;
  }
  bool ConfirmWrite(const std::vector<std::string>&) override { return true; }
};

// Every chart the import keeps exactly goes back into its own file through the export's
// questions, every proposal taken, without changing a byte: also a second chart of its
// difficulty, whose meter and timing are its own, and a chart whose timing is its own (which
// the export proposes and writes back, never the song's in its place).
TEST(ChartImportTest, AChartKeptExactlyExportsBackWithoutChangingAByte) {
  TempFolder folder;
  int exported = 0;
  for (const fixtures::Fixture& fixture : fixtures::kAll) {
    const std::string path = folder.PathOf(FileName(fixture));
    TempFolder::Write(path, *fixture.text);
    const SimfileForImport source = ReadSimfileForImport(path);
    for (std::size_t choice = 0; choice < source.listing.choices.size(); ++choice) {
      SCOPED_TRACE(std::string(fixture.name) + " chart " + std::to_string(choice + 1));
      const ImportedChart imported = ImportChart(source.text, source.listing, choice, source.path);
      if (!imported.losses.None()) continue;
      ChartDocument document;
      document.TakeImport(source, choice, imported.lines);
      AcceptingQuestions questions;
      EXPECT_EQ(RunExport(document, questions), path);
      EXPECT_EQ(TempFolder::Read(path), *fixture.text);
      ++exported;
    }
  }
  EXPECT_GE(exported, 6);  // the fixtures hold at least this many charts without a loss
}

// A random .ssc of taps only, its song timing and, chart by chart, maybe timing of its own (a
// BPM, an offset, or both), its numbers written with three or six decimals.
std::string RandomSplitTimingSsc(std::mt19937& random) {
  const auto pick = [&](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  const auto number = [&](int thousandths) {
    return pick(0, 1) == 0 ? FormatFixed(thousandths / 1000.0, 3)
                           : FormatSixDecimals(thousandths / 1000.0);
  };
  std::string text = "#VERSION:0.83;\n#TITLE:Random;\n#OFFSET:" + number(pick(-2000, 2000)) +
                     ";\n#BPMS:0.000=" + number(pick(60000, 300000)) + ";\n";
  constexpr std::array<const char*, 6> kNames{"Beginner", "Easy",      "Medium",
                                               "Hard",     "Challenge", "Edit"};
  std::array<int, kNames.size()> order{0, 1, 2, 3, 4, 5};
  std::shuffle(order.begin(), order.end(), random);
  const int charts = pick(1, 3);
  for (int c = 0; c < charts; ++c) {
    text += "\n#NOTEDATA:;\n#STEPSTYPE:dance-single;\n#DIFFICULTY:" +
            std::string(kNames[static_cast<std::size_t>(order[static_cast<std::size_t>(c)])]) +
            ";\n#METER:" + std::to_string(pick(1, 20)) + ";\n";
    const int own = pick(0, 3);  // none, a BPM, an offset, both
    if (own & 1) text += "#BPMS:0.000=" + number(pick(60000, 300000)) + ";\n";
    if (own & 2) text += "#OFFSET:" + number(pick(-2000, 2000)) + ";\n";
    text += "#NOTES:\n";
    const int measures = pick(1, 3);
    for (int m = 0; m < measures; ++m) {
      if (m > 0) text += ",\n";
      const int rows = std::array<int, 3>{4, 8, 16}[static_cast<std::size_t>(pick(0, 2))];
      for (int r = 0; r < rows; ++r) {
        const int mask = pick(0, 15);
        for (int column = 0; column < 4; ++column) text += (mask >> column & 1) ? '1' : '0';
        text += "\n";
      }
    }
    text += ";\n";
  }
  return text;
}

// Whatever timing of its own each chart has, importing it and exporting it back with every
// proposal taken changes no byte of the file.
TEST(ChartImportTest, ARandomChartWithTimingOfItsOwnExportsBackUnchanged) {
  TempFolder folder;
  std::mt19937 random(20261217);
  for (int round = 0; round < 40; ++round) {
    const std::string text = RandomSplitTimingSsc(random);
    const std::string path = folder.PathOf("random.ssc");
    TempFolder::Write(path, text);
    const SimfileForImport source = ReadSimfileForImport(path);
    for (std::size_t choice = 0; choice < source.listing.choices.size(); ++choice) {
      SCOPED_TRACE("round " + std::to_string(round) + " chart " + std::to_string(choice + 1) +
                   "\n" + text);
      ChartDocument document;
      document.TakeImport(source, choice,
                          ImportChart(source.text, source.listing, choice, source.path).lines);
      AcceptingQuestions questions;
      ASSERT_EQ(RunExport(document, questions), path);
      ASSERT_EQ(TempFolder::Read(path), text);
    }
  }
}

TEST(ChartImportTest, FailuresNameTheFileByItsFullPath) {
  TempFolder folder;
  TempFolder::Write(folder.PathOf("d.dwi"), "#SINGLE:BASIC:1:(4000;\n");
  const SimfileForImport source = ReadSimfileForImport(folder.PathOf("d.dwi"));
  try {
    ImportChart(source.text, source.listing, 0, source.path);
    ADD_FAILURE();
  } catch (const SimfileError& e) {
    EXPECT_THAT(e.what(), HasSubstr("ﾌｧｲﾙ " + folder.PathOf("d.dwi") +
                                    " の 1 行目: 「(」が閉じられていません"));
  }
  EXPECT_THROW(ReadSimfileForImport(folder.PathOf("none.sm")), SimfileError);
}

TEST(ChartImportTest, TheReportSaysWhatAndWhere) {
  ImportLosses losses;
  EXPECT_EQ(LossReport(losses), "");
  losses.holds = 3;
  losses.unended_holds = 1;
  losses.dropped = 2;
  losses.lone_ends = 1;
  losses.moved = 4;
  losses.first_lines = {2, 1000};
  EXPECT_EQ(LossReport(losses),
            "ﾎｰﾙﾄﾞとﾛｰﾙ 3 個を始まりの矢印だけにしました (終わりのないもの 1 個を含む)\n"
            "ﾏｲﾝなど矢印でない音符 2 個を除きました (始まりのないﾎｰﾙﾄﾞの終わり 1 個を含む)\n"
            "16分の行にない音符 4 個を一番近い16分の行に移しました\n"
            "最初の脚譜行: #002 #1000\n");
}

}  // namespace
}  // namespace quillforge
