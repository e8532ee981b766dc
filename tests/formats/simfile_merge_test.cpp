// The merge on hand-written files with several charts, comments and odd spacing: what the export
// replaces, and that every other byte stays where it was.
#include "formats/simfile_merge.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "formats/decimal_text.h"
#include "formats/simfile_writer.h"
#include "tests/formats/simfile_fixtures.h"

namespace quillforge {
namespace {

// The notes behind each export here, whether it goes through Merge, Chart or SimfileText, so
// actual and expected text come from the same steps. Many tests build the expected file by taking
// a fixture and swapping single passages with Replaced, then compare it whole with what Merge
// returns, so a stray change anywhere fails them. The later tests read the merged text back or
// merge it a second time instead. One measure has 4 digits and the other 16, with its note on the
// last position.
const ChartLines kLines{"#001:1000", "#002:0000000000000004"};

// Parses the text afresh on each call, so handing it an earlier result stands for a second export.
// The reader and the merge must get the same text, as the contents describe exactly those bytes.
std::string Merge(std::string_view text, SimfileFormat format, const SongSettings& song) {
  const SimfileContents contents = ReadSimfileContents(text, format, "song");
  return MergedSimfileText(text, contents, format, song, SongMeasuresFromChartLines(kLines));
}

// The expected chart comes from the writer itself, so these tests check where a chart lands and
// what surrounds it, not the writer's own layout. line_end has to be the one the file under test
// uses, or the comparison fails on line ends alone.
std::string Chart(SimfileFormat format, const SongSettings& song, std::string_view line_end) {
  return ChartText(format, song, SongMeasuresFromChartLines(kLines), line_end);
}

// text with the one occurrence of `from` replaced by `to`; fails the test if it is not there
// exactly once.
std::string Replaced(std::string text, std::string_view from, std::string_view to) {
  // Takes the text by value, so calls can be chained on a growing expectation without touching the
  // fixture.
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  // Searching from at + 1 also finds an overlapping second match. If the first search failed, npos
  // + 1 wraps to 0 and this one finds nothing either, so only the first check reports.
  EXPECT_EQ(text.find(from, at + 1), std::string::npos) << from;
  // EXPECT does not leave the function, and replace at npos would throw std::out_of_range, so a
  // missing passage returns the text unchanged.
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// ---------------------------------------------------------------------------------------- .sm

const std::string& kSmFile = fixtures::kSmByHand;

// Spelled byte for byte as in the fixture, from "#NOTES:" to ";", since Replaced looks for it
// literally. The steps type is part of the passage, so a dance-double chart of the same difficulty
// does not match.
const std::string kSmMediumChart =
    "#NOTES:\r\n     dance-single:\r\n     :\r\n     Medium:\r\n     6:\r\n     :\r\n"
    "0001\r\n0000\r\n0000\r\n0000\r\n;";

// The song as kSmFile has it.
SongSettings SmSong() {
  // Tests start from these values and change single fields, so a tag may differ in the result only
  // where a test changed its field.
  SongSettings song;
  song.title = "Old Title";
  song.artist = "Someone";
  song.music = "old.ogg";
  // The file writes this as 0.100 and the bpm as 140.000. Both must stay as they are, which holds
  // only if old and new values are compared as numbers and not as text.
  song.offset = 0.1;
  song.bpm = 140;
  song.difficulty = Difficulty::kMedium;
  // The file's Medium chart has 6. The meter is part of the chart, so it changes along with the
  // notes.
  song.meter = 8;
  return song;
}

// A single swap makes up the whole expectation: with equal song values no song tag may be
// rewritten, not even to another spelling of the same number.
TEST(SmMerge, ReplacesTheChartOfTheDifficultyWhereItStandsAndNothingElse) {
  const SongSettings song = SmSong();
  EXPECT_EQ(Merge(kSmFile, SimfileFormat::kSm, song),
            Replaced(kSmFile, kSmMediumChart, Chart(SimfileFormat::kSm, song, "\r\n")));
}

TEST(SmMerge, ReadsOlderDifficultyNamesInAnyCaseAndKeepsTheDescription) {
  SongSettings song = SmSong();
  song.difficulty = Difficulty::kEasy;  // the file's "easy"
  // The lower-case name is inside the replaced passage, so the result carries the writer's
  // spelling of the difficulty, while "Mine" is put back into the new chart's empty description
  // line.
  const std::string easy =
      "#NOTES:\r\n     dance-single:\r\n     Mine:\r\n     easy:\r\n     3:\r\n     :\r\n"
      "1000\r\n0000\r\n0000\r\n0000\r\n;";
  // The description ("Mine", the chart's author) has no field in the editor: it stays.
  const std::string chart =
      Replaced(Chart(SimfileFormat::kSm, song, "\r\n"), "\r\n     :\r\n", "\r\n     Mine:\r\n");
  EXPECT_EQ(Merge(kSmFile, SimfileFormat::kSm, song), Replaced(kSmFile, easy, chart));
}

TEST(SmMerge, AppendsAChartOfAMissingDifficultyAfterTheLastChart) {
  SongSettings song = SmSong();
  song.difficulty = Difficulty::kHard;  // the double chart's Medium is no dance-single chart
  // The new chart goes directly after the last ";", so the first line end closes that line and the
  // second leaves a blank one before the dashes.
  const std::string added = "\r\n\r\n//---------------dance-single - ----------------\r\n" +
                            Chart(SimfileFormat::kSm, song, "\r\n");
  // The last chart's rows and ";" serve as the anchor and are written back unchanged in front of
  // the added text.
  EXPECT_EQ(Merge(kSmFile, SimfileFormat::kSm, song),
            Replaced(kSmFile, "0001\r\n0000\r\n0000\r\n0000\r\n;",
                     "0001\r\n0000\r\n0000\r\n0000\r\n;" + added));
}

TEST(SmMerge, ReplacesOnlyTheValuesOfChangedSongTagsKeepingLaterBpmChanges) {
  SongSettings song = SmSong();
  song.title = "New Title";
  song.offset = -0.05;
  song.bpm = 150;
  // The song's new values are set before this call, so the expected chart is made from the same
  // settings the merge gets.
  std::string expected = Replaced(kSmFile, kSmMediumChart, Chart(SimfileFormat::kSm, song, "\r\n"));
  expected = Replaced(expected, "#TITLE:Old Title;", "#TITLE:New Title;");
  // A changed number takes the writer's six decimals, though the old one had three.
  expected = Replaced(expected, "#OFFSET:0.100;", "#OFFSET:-0.050000;");
  // Only the entry at beat 0 is new. The entry at 64 keeps its own digits, but the line break and
  // indent before it are lost because the list is joined again with plain commas.
  expected = Replaced(expected, "#BPMS:0.000=140.000,\r\n  64.000=70.000;",
                      "#BPMS:0.000000=150.000000,64.000=70.000;");
  EXPECT_EQ(Merge(kSmFile, SimfileFormat::kSm, song), expected);
}

TEST(SmMerge, WritesANewFirstBpmAndKeepsOnlyTheLaterEntriesThatAreBpmChanges) {
  // The C++ "\\;" is an escaped semicolon in the file, so the tag's value runs on to the one after
  // 1e2. The entry "x\;y=1" has no number before its "=" and is dropped, while 1e2 counts as a
  // number.
  const std::string file = "#BPMS:0=140, 32 = 70 ,x\\;y=1,\r\n96.5=1e2;\r\n";
  SongSettings song;
  song.bpm = 150;
  song.difficulty = Difficulty::kEasy;
  const std::string merged = Merge(file, SimfileFormat::kSm, song);
  // Blanks around an entry go, but those around its "=" stay, as in "32 = 70". The break before
  // 96.5 goes too, so the first CR LF is the end of the whole tag.
  EXPECT_EQ(merged.substr(0, merged.find("\r\n")), "#BPMS:0.000000=150.000000,32 = 70,96.5=1e2;");
}

TEST(LineEndOf, IsLineFeedOnlyForFilesWithoutAnyCarriageReturn) {
  // Without a line end to copy, CR LF is the default, for an empty file as well as for one with a
  // single unended line.
  EXPECT_EQ(LineEndOf(""), "\r\n");
  EXPECT_EQ(LineEndOf("#A:1;"), "\r\n");
  EXPECT_EQ(LineEndOf("#A:1;\n#B:2;\n"), "\n");
  // One CR anywhere decides for CR LF, even when other lines end in a bare LF.
  EXPECT_EQ(LineEndOf("#A:1;\n#B:2;\r\n"), "\r\n");
  EXPECT_EQ(LineEndOf("#A:1;\n\r"), "\r\n");  // an LF added after it would make a CR LF
}

TEST(SmMerge, AddsMissingSongTagsAfterTheLastTagBeforeTheFirstChartInTheFilesLineEnds) {
  const std::string file =
      "#TITLE:T;\n"
      "#SUBTITLE:;\n"
      "\n"
      "#NOTES:\n     dance-single:\n     :\n     Hard:\n     9:\n     "
      ":\n0000\n0000\n0000\n0000\n;\n";
  SongSettings song;
  song.title = "T";
  song.artist = "A";
  song.music = "";  // as the file has it: no tag
  song.offset = 0;  // the same
  song.bpm = 128;   // no tag: 60 for the games, so always written
  // The file only has a Hard chart, so this one is appended and the Hard chart stays.
  song.difficulty = Difficulty::kBeginner;
  song.meter = 1;
  // The new tags stand before the blank line, directly under the last song tag. The "\n" at the
  // very end is the file's own: the chart is put between the old ";" and it.
  const std::string expected =
      "#TITLE:T;\n"
      "#SUBTITLE:;\n"
      "#ARTIST:A;\n"
      "#BPMS:0.000000=128.000000;\n"
      "\n"
      "#NOTES:\n     dance-single:\n     :\n     Hard:\n     9:\n     :\n0000\n0000\n0000\n0000\n;"
      "\n\n//---------------dance-single - ----------------\n" +
      Chart(SimfileFormat::kSm, song, "\n") + "\n";
  EXPECT_EQ(Merge(file, SimfileFormat::kSm, song), expected);
}

TEST(SmMerge, WritesIntoAFileWithoutChartsAsANewFileWould) {
  SongSettings song = SmSong();
  const std::string fresh =
      SimfileText(SimfileFormat::kSm, song, SongMeasuresFromChartLines(kLines));
  // The search hits the blank line before the dashes, so the cut leaves the last tag with its own
  // line end and nothing after it.
  const std::string tags_only = fresh.substr(0, fresh.find("\r\n//---"));
  EXPECT_EQ(Merge(tags_only, SimfileFormat::kSm, song), fresh);
  // A last line without its end gets one first; an empty file gets the tags at its start.
  EXPECT_EQ(Merge(tags_only.substr(0, tags_only.size() - 2), SimfileFormat::kSm, song), fresh);
  // An empty file has no tags to keep, and only the title, artist, music, offset and bpm are
  // added. The fresh file's constant or empty tags, such as #SELECTABLE and #GENRE, are therefore
  // taken out of the expectation.
  EXPECT_EQ(
      Merge("", SimfileFormat::kSm, song),
      Replaced(fresh,
               "#SUBTITLE:;\r\n#ARTIST:Someone;\r\n#TITLETRANSLIT:;\r\n#SUBTITLETRANSLIT:;\r\n"
               "#ARTISTTRANSLIT:;\r\n#GENRE:;\r\n#CREDIT:;\r\n#BANNER:;\r\n#BACKGROUND:;\r\n"
               "#LYRICSPATH:;\r\n#CDTITLE:;\r\n#MUSIC:old.ogg;\r\n#OFFSET:0.100000;\r\n"
               "#SAMPLESTART:0.000000;\r\n#SAMPLELENGTH:12.000000;\r\n#SELECTABLE:YES;\r\n"
               "#BPMS:0.000000=140.000000;\r\n#STOPS:;\r\n",
               "#ARTIST:Someone;\r\n#MUSIC:old.ogg;\r\n#OFFSET:0.100000;\r\n"
               "#BPMS:0.000000=140.000000;\r\n"));
}

TEST(SmMerge, KeepsAByteOrderMarkFirst) {
  SongSettings song;
  song.title = "T";
  const std::string merged = Merge("\xEF\xBB\xBF", SimfileFormat::kSm, song);
  // 14 bytes are 3 for the mark, 9 for the tag and 2 for CR LF. A tag written before the mark
  // would leave it in the middle of the text.
  EXPECT_EQ(merged.substr(0, 14), "\xEF\xBB\xBF#TITLE:T;\r\n");
}

// --------------------------------------------------------------------------------------- .ssc

const std::string& kSscFile = fixtures::kSscByHand;

// Bpm and offset keep the defaults of SongSettings. The tests below expect no timing tag to
// change, so these defaults have to agree with the fixture.
SongSettings SscSong() {
  SongSettings song;
  song.title = "Old";
  song.artist = "A";
  song.music = "old.ogg";
  song.difficulty = Difficulty::kMedium;
  song.meter = 4;
  return song;
}

TEST(SscMerge, ReplacesTheNotesOfTheDifficultyAndKeepsTheRestOfItsBlock) {
  SongSettings song = SscSong();
  song.meter = 5;
  std::string chart = Chart(SimfileFormat::kSsc, song, "\n");
  // The writer gives a whole block, but a replaced .ssc chart keeps the tags of its own, so only
  // the part from "#NOTES:" on is compared.
  chart = chart.substr(chart.find("#NOTES:"));
  std::string expected = Replaced(kSscFile, "#METER:4;", "#METER:5;");
  expected = Replaced(expected, "#NOTES:\n1000\n0000\n0000\n0000\n;", chart);
  EXPECT_EQ(Merge(kSscFile, SimfileFormat::kSsc, song), expected);
}

TEST(SscMerge, AppendsAfterTheLastChartAndReadsSongTagsBeforeTheFirstOnly) {
  SongSettings song = SscSong();
  song.difficulty = Difficulty::kHard;
  song.title = "New";
  std::string expected = Replaced(kSscFile, "#TITLE:Old;", "#TITLE:New;");
  // Unlike a replaced chart, an added one has no block to keep and is expected with all the tags
  // the writer gives it.
  expected = Replaced(expected, "0100\n0000\n0000\n0000\n;",
                      "0100\n0000\n0000\n0000\n;\n\n//---------------dance-single - "
                      "----------------\n" +
                          Chart(SimfileFormat::kSsc, song, "\n"));
  EXPECT_EQ(Merge(kSscFile, SimfileFormat::kSsc, song), expected);
}

// --------------------------------------------------------------------------------------- .dwi

const std::string& kDwiFile = fixtures::kDwiByHand;

SongSettings DwiSong() {
  SongSettings song;
  song.title = "Old";
  song.artist = "A";
  song.bpm = 120;
  // The gap is in milliseconds with the opposite sign: -(-50) / 1000 = 0.05.
  song.offset = 0.05;  // the file's gap of -50 ms
  song.difficulty = Difficulty::kMedium;
  song.meter = 6;
  return song;
}

// "ANOTHER" is the format's name for what the editor calls Medium.
TEST(DwiMerge, ReplacesTheSingleChartOfTheDifficultyNotTheDoubleOne) {
  const SongSettings song = DwiSong();
  EXPECT_EQ(Merge(kDwiFile, SimfileFormat::kDwi, song),
            Replaced(kDwiFile, "#SINGLE:ANOTHER:6:\r\n8888\r\n;",
                     Chart(SimfileFormat::kDwi, song, "\r\n")));
}

TEST(DwiMerge, AddsTheMusicFileAndChangesTheGapAndBpmInPlace) {
  SongSettings song = DwiSong();
  song.music = "song.ogg";
  // Written as a gap of 250, by the same change of sign and unit. The missing #FILE tag follows it
  // as a new line.
  song.offset = -0.25;
  song.bpm = 133.5;
  song.difficulty = Difficulty::kChallenge;
  std::string expected = Replaced(kDwiFile, "#BPM:120;", "#BPM:133.5;");
  expected = Replaced(expected, "#GAP:-50;", "#GAP:250;\r\n#FILE:song.ogg;");
  // Here a new chart follows on the next line, without the blank line and dashes that .sm and .ssc
  // get.
  expected =
      Replaced(expected, "8888\r\n;", "8888\r\n;\r\n" + Chart(SimfileFormat::kDwi, song, "\r\n"));
  EXPECT_EQ(Merge(kDwiFile, SimfileFormat::kDwi, song), expected);
}

// ------------------------------------------------------------------------------ all formats

struct Case {
  SimfileFormat format;
  // Only the fixture's address is needed to build the table, and the string is not copied.
  const std::string* file;
};
const Case kCases[] = {{SimfileFormat::kSm, &kSmFile},
                       {SimfileFormat::kSsc, &kSscFile},
                       {SimfileFormat::kDwi, &kDwiFile}};

std::string RandomText(std::mt19937& random) {
  // Letters, blanks, a slash and Japanese, never a mark the tag format reads.
  static const std::vector<std::string> pieces{"a", "Z", " ", "/", "-", "(", "<", "桜", "ﾀ", "9"};
  std::string text;
  const int length = std::uniform_int_distribution<int>(0, 6)(random);
  for (int i = 0; i < length; ++i) {
    // Each piece is a whole character, so the Japanese ones are never cut inside their UTF-8
    // bytes.
    text += pieces[std::uniform_int_distribution<std::size_t>(0, pieces.size() - 1)(random)];
  }
  // The readers take blanks off both ends, so a text that should come back has none there.
  return std::string(TrimBlanks(text));
}

TEST(Merge, ReadsBackAsExportedAndGivesTheSameBytesTheSecondTime) {
  // A constant seed makes a failing round repeatable. Adding or reordering a draw changes the
  // values of all rounds after it.
  std::mt19937 random(20261215);
  for (int round = 0; round < 300; ++round) {
    for (const Case& c : kCases) {
      SongSettings song;
      song.title = RandomText(random);
      song.artist = RandomText(random);
      song.music = RandomText(random);
      // Two slash pieces in a row start a comment in these files, so such a text could not come
      // back and is emptied.
      if (song.music.find("//") != std::string::npos) song.music.clear();
      if (song.title.find("//") != std::string::npos) song.title.clear();
      if (song.artist.find("//") != std::string::npos) song.artist.clear();
      // Whole thousandths, from 0.001 to 400, fit the written decimals, so the tight tolerance
      // below holds. Offsets in whole milliseconds likewise fit the .dwi gap.
      song.bpm = std::uniform_int_distribution<int>(1, 400000)(random) / 1000.0;
      song.offset = std::uniform_int_distribution<int>(-5000, 5000)(random) / 1000.0;
      song.difficulty = kDifficulties[std::uniform_int_distribution<int>(0, 4)(random)];
      song.meter = std::uniform_int_distribution<int>(1, 99)(random);
      SCOPED_TRACE(std::string(FormatExtension(c.format)) + " round " + std::to_string(round));

      const std::string once = Merge(*c.file, c.format, song);
      EXPECT_EQ(Merge(once, c.format, song), once);
      const FileSongValues read = SongValuesOf(ReadSimfileContents(once, c.format, "s"), c.format);
      EXPECT_EQ(read.song.title, song.title);
      EXPECT_EQ(read.song.artist, song.artist);
      EXPECT_EQ(read.song.music, song.music);
      ASSERT_TRUE(read.Number(SongField::kBpm) && read.Number(SongField::kOffset));
      EXPECT_NEAR(read.song.bpm, song.bpm, 1e-9);
      EXPECT_NEAR(read.song.offset, song.offset, 1e-9);
      // Looked up by difficulty, so this also shows that the chart was stored under the chosen
      // one.
      EXPECT_EQ(read.meters.at(song.difficulty), song.meter);
    }
  }
}

TEST(Merge, WritesIntoALastTagWithoutSemicolonWhateverBlanksEndTheFile) {
  // The value's blanks stay after the new value: the numbers' reader must take them as blanks.
  for (const char* blanks : {" ", "\t", "\v", "\f", "\r", " \v\f"}) {
    SCOPED_TRACE(::testing::PrintToString(std::string(blanks)));
    SongSettings song;
    song.bpm = 150.5;
    song.difficulty = Difficulty::kHard;
    song.meter = 7;
    // The chart has six empty values, just enough to be accepted, and #BPMS is the last tag, with
    // only blanks as its value and no ";".
    const std::string file = std::string("#NOTES::::::;#BPMS:") + blanks;
    const std::string once = Merge(file, SimfileFormat::kSm, song);
    const FileSongValues read =
        SongValuesOf(ReadSimfileContents(once, SimfileFormat::kSm, "s"), SimfileFormat::kSm);
    ASSERT_TRUE(read.Number(SongField::kBpm));
    EXPECT_NEAR(read.song.bpm, song.bpm, 1e-9);
    EXPECT_EQ(Merge(once, SimfileFormat::kSm, song), once);
  }
}

// -------------------------------------------------------------------------- refused files

struct Refused {
  // Becomes the end of the test's name, so it has to be unique and made of letters, digits or
  // underscores.
  const char* name;
  SimfileFormat format;
  std::string text;
  std::string message;
};

class RefusedFile : public ::testing::TestWithParam<Refused> {};

TEST_P(RefusedFile, NamesTheLineAndWhatIsWrong) {
  try {
    ReadSimfileContents(GetParam().text, GetParam().format, "/s/x");
    // Leaves the test as failed when nothing was thrown. An exception of another type is not
    // caught here and fails it as well.
    FAIL() << "read without complaint";
  } catch (const SimfileError& error) {
    // The message is a std::string, so this compares characters and not pointers.
    EXPECT_EQ(error.what(), GetParam().message);
  }
}

// A chart without #NOTES is reported on the line of its own #NOTEDATA, although it is noticed only
// at the next one or at the end of the file. An unended tag is likewise reported where it begins.
INSTANTIATE_TEST_SUITE_P(
    Files, RefusedFile,
    ::testing::Values(
        Refused{"SmNotesWithFiveFields", SimfileFormat::kSm,
                "#TITLE:a;\r\n#NOTES:dance-single::Easy:1:0000;",
                "ﾌｧｲﾙ /s/x の 2 行目: #NOTES の値は 6 個でなければなりません (5 個あります)"},
        Refused{"SscNoteDataWithoutNotes", SimfileFormat::kSsc,
                "#VERSION:0.83;\n#NOTEDATA:;\n#METER:1;\n#NOTEDATA:;\n#NOTES:0000;\n",
                "ﾌｧｲﾙ /s/x の 2 行目: #NOTEDATA の譜面に #NOTES がありません"},
        Refused{"SscLastNoteDataWithoutNotes", SimfileFormat::kSsc,
                "#NOTEDATA:;\n#NOTES:0000;\n#NOTEDATA:;\n",
                "ﾌｧｲﾙ /s/x の 3 行目: #NOTEDATA の譜面に #NOTES がありません"},
        Refused{"SscNotesOutsideNoteData", SimfileFormat::kSsc, "#VERSION:0.83;\n#NOTES:0000;\n",
                "ﾌｧｲﾙ /s/x の 2 行目: #NOTES が #NOTEDATA の外にあります"},
        Refused{"DwiSingleWithoutSteps", SimfileFormat::kDwi, "#BPM:1;\n\n#SINGLE:BASIC:3;",
                "ﾌｧｲﾙ /s/x の 3 行目: #SINGLE の値は 3 個でなければなりません (2 個あります)"},
        Refused{"DwiTagLayerFault", SimfileFormat::kDwi, "#TITLE:a\n#BPM:1;",
                "ﾌｧｲﾙ /s/x の 1 行目: ﾀｸﾞ #TITLE が ; で終わっていません"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace quillforge
