// What the user may type: texts refused with the character named, numbers read and written
// without the locale, difficulty names, and which song tags an export changes.
#include <gtest/gtest.h>

#include "formats/decimal_text.h"
#include "formats/simfile_contents.h"
#include "formats/simfile_writer.h"
#include "formats/song_changes.h"
#include "formats/song_settings.h"

namespace quillforge {
namespace {

// The fault is an optional: empty means the text may be written, otherwise it is the whole
// message, which begins with the label passed in.
TEST(TextFault, NamesTheFirstCharacterTheTagFormatWouldMisread) {
  const struct {
    std::string text;
    std::optional<std::string> fault;
  } cases[] = {
      {"", std::nullopt},
      {"桜 (Remix) / <B> 100%", std::nullopt},
      {"a:b", "ﾀｲﾄﾙに使えない文字「:」があります"},
      {"a;b", "ﾀｲﾄﾙに使えない文字「;」があります"},
      {"a\\b", "ﾀｲﾄﾙに使えない文字「\\」があります"},
      {"#1", "ﾀｲﾄﾙに使えない文字「#」があります"},
      {"a//b", "ﾀｲﾄﾙに使えない文字列「//」があります"},
      {"a\nb", "ﾀｲﾄﾙに改行は使えません"},
      {"a\rb", "ﾀｲﾄﾙに改行は使えません"},
      {"a\tb", "ﾀｲﾄﾙに制御文字 (0x09) は使えません"},
      {"a\x7f", "ﾀｲﾄﾙに制御文字 (0x7F) は使えません"},
      {"x;y:z", "ﾀｲﾄﾙに使えない文字「;」があります"},
  };
  // In "x;y:z" the semicolon is named because it comes first in the text. A lone "/" passes; only
  // the pair, which begins a comment in these formats, is refused.
  for (const auto& c : cases) EXPECT_EQ(TextFault(kTitleLabel, c.text), c.fault) << c.text;
}

// For broken UTF-8 the message names the byte where the bad sequence starts, so the surrogate ED
// A0 80 is reported as 0xED. Well-formed but unwanted characters are named by code point instead.
TEST(TextFault, RefusesWhatIsNoTextOrChangesHowTheLineReads) {
  const struct {
    // Some literals are split, as in "a\xFF" "b", because a hex escape takes in every hex digit
    // that follows and would swallow the b.
    std::string text;
    std::optional<std::string> fault;
  } cases[] = {
      {"caf\xC3\xA9 \xE2\x80\x94 \xF0\x9F\x8E\xB5", std::nullopt},  // é, an em dash, an emoji
      {"a\xFF" "b", "ﾀｲﾄﾙに UTF-8 でないﾊﾞｲﾄ (0xFF) があります"},
      {"\x82\xA0", "ﾀｲﾄﾙに UTF-8 でないﾊﾞｲﾄ (0x82) があります"},     // Shift-JIS
      {"a\xC3", "ﾀｲﾄﾙに UTF-8 でないﾊﾞｲﾄ (0xC3) があります"},         // cut short
      {"\xC0\xAF", "ﾀｲﾄﾙに UTF-8 でないﾊﾞｲﾄ (0xC0) があります"},     // overlong "/"
      {"\xED\xA0\x80", "ﾀｲﾄﾙに UTF-8 でないﾊﾞｲﾄ (0xED) があります"},  // a surrogate
      {"a\xC2\x85" "b", "ﾀｲﾄﾙに制御文字 (U+0085) は使えません"},
      {"\xC2\x9F", "ﾀｲﾄﾙに制御文字 (U+009F) は使えません"},
      {"a\xE2\x80\xA8" "b", "ﾀｲﾄﾙに改行は使えません"},  // U+2028
      {"a\xE2\x80\xA9" "b", "ﾀｲﾄﾙに改行は使えません"},  // U+2029
      {"\xE2\x80\xAE", "ﾀｲﾄﾙに書字方向の制御文字 (U+202E) は使えません"},
      {"\xE2\x81\xA6", "ﾀｲﾄﾙに書字方向の制御文字 (U+2066) は使えません"},
      {"\xE2\x81\xA9", "ﾀｲﾄﾙに書字方向の制御文字 (U+2069) は使えません"},
      {"\xE2\x80\xA9x\xE2\x80\xAF", "ﾀｲﾄﾙに改行は使えません"},
      {"\xE2\x80\xAF", std::nullopt},  // U+202F, a narrow space, is text
      {"a\xEF\xBB\xBF", "ﾀｲﾄﾙにﾊﾞｲﾄ順ﾏｰｸ (U+FEFF) は使えません"},
  };
  for (const auto& c : cases) EXPECT_EQ(TextFault(kTitleLabel, c.text), c.fault) << c.text;
}

TEST(NumberFaults, HoldTheRanges) {
  // The BPM range leaves out both its ends, 0 and 100000, while the offset and meter ranges
  // include theirs.
  EXPECT_FALSE(BpmFault(0.000001));
  EXPECT_FALSE(BpmFault(99999.9));
  EXPECT_TRUE(BpmFault(0));
  EXPECT_TRUE(BpmFault(-120));
  EXPECT_TRUE(BpmFault(100000));
  EXPECT_EQ(BpmFault(0), "BPM は 0 より大きく 100000 より小さい数でなければなりません");
  EXPECT_FALSE(OffsetFault(-3600));
  EXPECT_FALSE(OffsetFault(3600));
  EXPECT_EQ(OffsetFault(3600.5), "ｵﾌｾｯﾄは -3600 秒から 3600 秒まででなければなりません");
  EXPECT_FALSE(MeterFault(1));
  EXPECT_FALSE(MeterFault(99));
  EXPECT_EQ(MeterFault(0), "ﾚﾍﾞﾙは 1 から 99 まででなければなりません");
  EXPECT_TRUE(MeterFault(100));
}

// The whole text must be the number: nothing is trimmed, and a comma is not taken for a decimal
// point. "1e999" is too large for a double and gives no value rather than infinity.
TEST(DecimalText, ReadsPlainDecimalNumbersOnly) {
  const struct {
    const char* text;
    std::optional<double> value;
  } cases[] = {
      {"120", 120},           {"-0.25", -0.25},
      {"+1.5", 1.5},          {".5", 0.5},
      {"1e2", 100},           {"0", 0},
      {"", std::nullopt},     {" 1", std::nullopt},
      {"1 ", std::nullopt},   {"1,5", std::nullopt},
      {"+-1", std::nullopt},  {"inf", std::nullopt},
      {"nan", std::nullopt},  {"1e999", std::nullopt},
      {"0x10", std::nullopt}, {"abc", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseDecimal(c.text), c.value) << c.text;
  // A leading zero does not make the number octal. Nine digits are accepted, while 1000000000 is
  // refused although a 32-bit int could hold it.
  EXPECT_EQ(ParseWholeNumber("07"), 7);
  EXPECT_EQ(ParseWholeNumber("999999999"), 999999999);
  EXPECT_EQ(ParseWholeNumber("1000000000"), std::nullopt);
  EXPECT_EQ(ParseWholeNumber("-1"), std::nullopt);
  EXPECT_EQ(ParseWholeNumber(""), std::nullopt);
}

TEST(DecimalText, FormatsWithoutNegativeZero) {
  // A value that rounds to zero must lose its minus sign; otherwise equal numbers could have two
  // spellings and differ when compared as text.
  EXPECT_EQ(FormatSixDecimals(-0.0000004), "0.000000");
  EXPECT_EQ(FormatSixDecimals(-0.0123456), "-0.012346");
  EXPECT_EQ(FormatShortDecimal(120), "120");
  EXPECT_EQ(FormatShortDecimal(0.5), "0.5");
  EXPECT_EQ(FormatWholeNumber(-0.4), "0");
  // Halves go away from zero on both sides; rounding to even would give 2 and -2.
  EXPECT_EQ(FormatWholeNumber(2.5), "3");
  EXPECT_EQ(FormatWholeNumber(-2.5), "-3");
}

TEST(DifficultyNames, MapToDwiAndBackFromTheNamesInTheWild) {
  const struct {
    Difficulty difficulty;
    const char* sm;
    // Null marks a difficulty that .dwi cannot hold; the loop then expects a fault for that format
    // instead of a name.
    const char* dwi;
  } cases[] = {
      {Difficulty::kBeginner, "Beginner", "BEGINNER"},  {Difficulty::kEasy, "Easy", "BASIC"},
      {Difficulty::kMedium, "Medium", "ANOTHER"},       {Difficulty::kHard, "Hard", "MANIAC"},
      {Difficulty::kChallenge, "Challenge", "SMANIAC"},
      {Difficulty::kEdit, "Edit", nullptr},  // .dwi has no such chart
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DifficultyName(c.difficulty), c.sm);
    // One reader takes the names of both families, so "Hard" and "MANIAC" both lead back to kHard.
    EXPECT_EQ(DifficultyFromAnyName(c.sm), c.difficulty);
    EXPECT_EQ(DifficultyFault(SimfileFormat::kSm, c.difficulty), std::nullopt);
    EXPECT_EQ(DifficultyFault(SimfileFormat::kSsc, c.difficulty), std::nullopt);
    if (c.dwi == nullptr) {
      EXPECT_EQ(DifficultyFault(SimfileFormat::kDwi, c.difficulty),
                "難易度 " + std::string(c.sm) + " は DWI に書き出せません (.sm か .ssc に書き出してください)");
      // Skips the .dwi checks below, which would otherwise use the null name.
      continue;
    }
    EXPECT_EQ(DwiDifficultyName(c.difficulty), c.dwi);
    EXPECT_EQ(DifficultyFromAnyName(c.dwi), c.difficulty);
    EXPECT_EQ(DifficultyFault(SimfileFormat::kDwi, c.difficulty), std::nullopt);
  }
  // Names beyond the two the writers use are read too, in any case. Spaces are not trimmed, so "
  // Easy" is unknown.
  EXPECT_EQ(DifficultyFromAnyName("heavy"), Difficulty::kHard);
  EXPECT_EQ(DifficultyFromAnyName("Oni"), Difficulty::kChallenge);
  EXPECT_EQ(DifficultyFromAnyName("EDIT"), Difficulty::kEdit);
  EXPECT_EQ(DifficultyFromAnyName(" Easy"), std::nullopt);
}

TEST(FormatOfFileName, FollowsTheExtensionInAnyCase) {
  EXPECT_EQ(FormatOfFileName("/a/song.sm"), SimfileFormat::kSm);
  EXPECT_EQ(FormatOfFileName("song.SSC"), SimfileFormat::kSsc);
  EXPECT_EQ(FormatOfFileName("song.Dwi"), SimfileFormat::kDwi);
  // The extension is compared whole, from the last dot: "ssm" merely ends in "sm", "song.sm.txt"
  // counts as txt, and a name without a dot has no format.
  EXPECT_EQ(FormatOfFileName("song.ssm"), std::nullopt);
  EXPECT_EQ(FormatOfFileName("song.sm.txt"), std::nullopt);
  EXPECT_EQ(FormatOfFileName("songsm"), std::nullopt);
  EXPECT_EQ(FormatOfFileName("sm"), std::nullopt);
}

// A file that gives every field, with these values.
FileSongValues FileGiving(const SongSettings& song) {
  // With every field marked known, a field counts as changed only when its value differs; an
  // unknown one would be listed even if equal.
  FileSongValues file;
  file.song = song;
  file.known.fill(true);
  return file;
}

TEST(SongChanges, CheckOnlyTheTextsAnExportWrites) {
  SongSettings in_file;
  in_file.title = "We are #1";  // read from the file; written again only if changed
  // The song below leaves BPM and offset at their defaults, so these values must match those
  // defaults for the list of changes to come out empty.
  in_file.bpm = 120;
  in_file.offset = 0;
  const FileSongValues file = FileGiving(in_file);
  SongSettings song;
  song.title = "We are #1";
  EXPECT_EQ(SongSettingsFault(&file, SimfileFormat::kSm, song), std::nullopt);
  EXPECT_EQ(ChangedSongFields(&file, SimfileFormat::kSm, song), std::vector<SongField>{});
  // A null file stands for a new one: every field is written, so the title that passed above is
  // now checked and refused.
  EXPECT_EQ(SongSettingsFault(nullptr, SimfileFormat::kSm, song),
            "ﾀｲﾄﾙに使えない文字「#」があります");
  song.title = "We are #2";
  EXPECT_EQ(SongSettingsFault(&file, SimfileFormat::kSm, song),
            "ﾀｲﾄﾙに使えない文字「#」があります");
  // The title goes back to the file's own, and the artist is reset further down, so that each
  // expectation has one changed field to find fault with.
  song.title = file.song.title;
  song.artist = "a:b";
  EXPECT_EQ(SongSettingsFault(&file, SimfileFormat::kSm, song),
            "ｱｰﾃｨｽﾄに使えない文字「:」があります");
  song.artist = "";
  song.music = "a;b";
  EXPECT_EQ(SongSettingsFault(&file, SimfileFormat::kSm, song),
            "曲ﾌｧｲﾙに使えない文字「;」があります");
}

TEST(SongChanges, CompareNumbersAsTheFormatWritesThem) {
  SongSettings in_file;
  // Both this and 150 are written as 150.000000 in .sm, so the BPM does not count as changed.
  in_file.bpm = 150.0000004;
  in_file.offset = 0.0104;
  FileSongValues file = FileGiving(in_file);
  SongSettings song;
  song.bpm = 150;
  song.offset = 0.0104;
  EXPECT_EQ(ChangedSongFields(&file, SimfileFormat::kSm, song), std::vector<SongField>{});
  // The gaps are -10.4 and -10.1 ms, both written as -10, whereas .sm keeps 0.010400 apart from
  // 0.010100.
  song.offset = 0.0101;  // the same whole milliseconds in .dwi, not the same in .sm
  EXPECT_EQ(ChangedSongFields(&file, SimfileFormat::kDwi, song), std::vector<SongField>{});
  EXPECT_EQ(ChangedSongFields(&file, SimfileFormat::kSm, song),
            std::vector<SongField>{SongField::kOffset});
  // The BPM still compares equal, so it is listed only because the file is marked as not giving
  // it.
  file.known[static_cast<std::size_t>(SongField::kBpm)] = false;  // missing or unreadable: written
  EXPECT_EQ(ChangedSongFields(&file, SimfileFormat::kDwi, song),
            std::vector<SongField>{SongField::kBpm});
}

// The range is applied to the value after rounding, which can move it either way over a limit. An
// offset of 3600.0004 becomes a gap of -3600000 ms and passes; 3600.0006 becomes -3600001 ms and
// fails.
TEST(SongSettingsFault, ChecksEachNumberAsTheFormatWritesIt) {
  const std::string bpm_fault = "BPM は 0 より大きく 100000 より小さい数でなければなりません";
  const std::string offset_fault = "ｵﾌｾｯﾄは -3600 秒から 3600 秒まででなければなりません";
  const struct {
    SimfileFormat format;
    double bpm;
    double offset;
    std::optional<std::string> fault;
  } cases[] = {
      {SimfileFormat::kSm, 0.0000004, 0, bpm_fault},  // "0.000000"
      {SimfileFormat::kDwi, 0.0000004, 0, bpm_fault},  // "0"
      {SimfileFormat::kSsc, 99999.9999999, 0, bpm_fault},  // "100000.000000"
      {SimfileFormat::kDwi, 99999.9999996, 0, bpm_fault},
      {SimfileFormat::kSm, 0.0000006, 0, std::nullopt},  // "0.000001"
      {SimfileFormat::kDwi, 99999.9999994, 0, std::nullopt},
      {SimfileFormat::kSm, 120, 3600.0000004, std::nullopt},
      {SimfileFormat::kSm, 120, -3600.0000006, offset_fault},
      {SimfileFormat::kDwi, 120, 3600.0004, std::nullopt},  // a gap of -3600000 ms
      {SimfileFormat::kDwi, 120, 3600.0006, offset_fault},
  };
  for (const auto& c : cases) {
    // Nine decimals keep the cases apart in the trace; with six, 99999.9999996 and 99999.9999999
    // would both show as 100000.000000.
    SCOPED_TRACE(std::string(FormatExtension(c.format)) + " " + FormatFixed(c.bpm, 9) + " " +
                 FormatFixed(c.offset, 9));
    SongSettings song;
    song.bpm = c.bpm;
    song.offset = c.offset;
    EXPECT_EQ(SongSettingsFault(nullptr, c.format, song), c.fault);
    // Refused settings are not written out, so the round trip below covers only the values that
    // passed.
    if (c.fault) continue;
    // What passed reads back from the file as a value that passes again.
    const std::string text = SimfileText(c.format, song, SongMeasuresFromChartLines({}));
    const FileSongValues read = SongValuesOf(ReadSimfileContents(text, c.format, "t"), c.format);
    // This tests that both numbers were found, not that they differ from zero: several cases have
    // an offset of 0. It is fatal because the values read next mean something only if the file
    // gave them.
    ASSERT_TRUE(read.Number(SongField::kBpm) && read.Number(SongField::kOffset));
    EXPECT_EQ(BpmFault(read.song.bpm), std::nullopt) << read.song.bpm;
    EXPECT_EQ(OffsetFault(read.song.offset), std::nullopt) << read.song.offset;
  }
}

}  // namespace
}  // namespace quillforge
