// Every number field in every format: written as its row says, read back to its value, merged
// into a file that holds it as written otherwise, and a file that reads the same keeps its bytes.
#include <gtest/gtest.h>

#include <string>

#include "formats/simfile_contents.h"
#include "formats/simfile_merge.h"
#include "formats/simfile_song.h"
#include "formats/simfile_writer.h"
#include "formats/song_changes.h"
#include "formats/song_field_table.h"

namespace quillforge {
namespace {

struct NumberCase {
  SimfileFormat format;
  SongField field;
  double value;
  std::string written;  // the tag's value in a new file
  std::string same;     // another spelling that reads as the same value
};

const NumberCase kCases[] = {
    {SimfileFormat::kSm, SongField::kOffset, -0.25, "-0.250000", "-.25"},
    {SimfileFormat::kSsc, SongField::kOffset, 1.5, "1.500000", " 1.50 "},
    {SimfileFormat::kDwi, SongField::kOffset, -0.25, "250", "250.0"},
    {SimfileFormat::kSm, SongField::kBpm, 150.5, "0.000000=150.500000", "0=150.5"},
    {SimfileFormat::kDwi, SongField::kBpm, 150.5, "150.5", "150.500"},
    {SimfileFormat::kSm, SongField::kSampleStart, 30.5, "30.500000", "30.5"},
    {SimfileFormat::kSsc, SongField::kSampleStart, 30.5, "30.500000", "30.50"},
    {SimfileFormat::kDwi, SongField::kSampleStart, 30.5, "30500", "30500.0"},
    {SimfileFormat::kSm, SongField::kSampleLength, 15, "15.000000", "15"},
    {SimfileFormat::kSsc, SongField::kSampleLength, 9.25, "9.250000", "9.2500"},
    {SimfileFormat::kDwi, SongField::kSampleLength, 9.25, "9250", " 9250 "},
};

SongSettings With(SongField field, double value) {
  SongSettings song;
  song.*RowOf(field).member.value.number = value;
  return song;
}

const std::vector<SongMeasure> kNoSteps = SongMeasuresFromChartLines({});

std::string Named(const NumberCase& c) {
  return std::string(FormatExtension(c.format)) + " " + std::string(SongTagName(c.format, c.field));
}

TEST(SongField, EachNumberIsWrittenAsItsFormatSaysAndReadsBack) {
  for (const NumberCase& c : kCases) {
    SCOPED_TRACE(Named(c));
    const SongSettings song = With(c.field, c.value);
    EXPECT_EQ(SongTagValue(c.format, c.field, song), c.written);
    const std::string file = SimfileText(c.format, song, kNoSteps);
    EXPECT_NE(file.find("#" + std::string(SongTagName(c.format, c.field)) + ":" + c.written + ";"),
              std::string::npos)
        << file;
    const FileSongValues read = SongValuesOf(ReadSimfileContents(file, c.format, "f"), c.format);
    EXPECT_EQ(read.Number(c.field), c.value);
  }
}

TEST(SongField, AValueThatReadsTheSameKeepsTheFilesBytesAndAnotherChangesOnlyItsTag) {
  for (const NumberCase& c : kCases) {
    SCOPED_TRACE(Named(c));
    SongSettings song = With(c.field, c.value);
    const std::string tag = "#" + std::string(SongTagName(c.format, c.field)) + ":";
    std::string file = SimfileText(c.format, song, kNoSteps);
    file.replace(file.find(tag + c.written), tag.size() + c.written.size(), tag + c.same);
    const SimfileContents contents = ReadSimfileContents(file, c.format, "f");
    EXPECT_EQ(ChangedSongFields(nullptr, c.format, song).size(), kSongFieldCount);
    const FileSongValues read = SongValuesOf(contents, c.format);
    EXPECT_EQ(ChangedSongFields(&read, c.format, song), std::vector<SongField>{});
    EXPECT_EQ(MergedSimfileText(file, contents, c.format, song, kNoSteps), file);

    song.*RowOf(c.field).member.value.number = c.value + 1;
    const std::string merged = MergedSimfileText(file, contents, c.format, song, kNoSteps);
    std::string expected = file;
    expected.replace(expected.find(tag + c.same), tag.size() + c.same.size(),
                     tag + SongTagValue(c.format, c.field, song));
    EXPECT_EQ(merged, expected);
  }
}

// A file without the song list's tags reads as a new file's defaults: an export that keeps them
// adds nothing, one that changes them adds the tag.
TEST(SongField, TheSongListsPartIsAddedOnlyWhenItIsNotWhatAFileWithoutItHolds) {
  for (const SimfileFormat format :
       {SimfileFormat::kSm, SimfileFormat::kSsc, SimfileFormat::kDwi}) {
    SCOPED_TRACE(std::string(FormatExtension(format)));
    const std::string file = format == SimfileFormat::kDwi
                                 ? "#TITLE:t;\n#BPM:120;\n#GAP:0;\n"
                                 : "#TITLE:t;\n#OFFSET:0;\n#BPMS:0=120;\n";
    const SimfileContents contents = ReadSimfileContents(file, format, "f");
    SongSettings song;
    song.title = "t";
    const std::string unchanged = MergedSimfileText(file, contents, format, song, kNoSteps);
    EXPECT_EQ(unchanged.substr(0, file.size()), file);
    song.sample_length = 20;
    const std::string changed = MergedSimfileText(file, contents, format, song, kNoSteps);
    EXPECT_NE(changed.find("#SAMPLELENGTH:" + SongTagValue(format, SongField::kSampleLength, song)),
              std::string::npos)
        << changed;
    EXPECT_EQ(changed.find("#SAMPLESTART:"), std::string::npos) << changed;
  }
}

TEST(SongField, TheSongListsPartIsCheckedLikeTheOtherNumbers) {
  SongSettings song;
  for (const double start : {-0.001, 3600.001}) {
    song.sample_start = start;
    EXPECT_EQ(SongSettingsFault(nullptr, SimfileFormat::kSm, song),
              "試聴の開始は 0 秒から 3600 秒まででなければなりません");
  }
  song.sample_start = 0;
  for (const double length : {0.0, -1.0, 3600.001}) {
    song.sample_length = length;
    EXPECT_EQ(SongSettingsFault(nullptr, SimfileFormat::kSsc, song),
              "試聴の長さは 0 秒より長く 3600 秒まででなければなりません");
  }
  song.sample_length = 0.0004;  // 0 ms in .dwi
  EXPECT_NE(SongSettingsFault(nullptr, SimfileFormat::kDwi, song), std::nullopt);
  EXPECT_EQ(SongSettingsFault(nullptr, SimfileFormat::kSm, song), std::nullopt);
}

// The BPM an export proposes and compares is the one a play starts with: the last given at or
// before beat 0, whatever the order of #BPMS. A new BPM takes exactly its place: the play of
// the merged file starts at the new BPM and keeps every later change.
TEST(SongField, TheBpmIsTheOneInForceAtBeatZeroForTheExportAsForThePlay) {
  struct BpmsCase {
    SimfileFormat format;
    std::string bpms;
  };
  const BpmsCase cases[] = {
      {SimfileFormat::kSm, "0=120"},
      {SimfileFormat::kSm, "4=150,0=100"},
      {SimfileFormat::kSm, "-4=100,0=150,16=200"},
      {SimfileFormat::kSm, "0=120, 0=140 ,8=90"},
      {SimfileFormat::kSsc, "0=-60,4=120,8=-30,12=200"},
      {SimfileFormat::kSsc, "-8=90,-4=100,4=300"},
  };
  for (const BpmsCase& c : cases) {
    SCOPED_TRACE(c.bpms);
    const std::string file = "#OFFSET:0;\n#BPMS:" + c.bpms + ";\n";
    const SimfileContents contents = ReadSimfileContents(file, c.format, "f");
    const SongTiming played = ReadSimfileSong(contents, c.format, "f").timing;
    EXPECT_EQ(SongValuesOf(contents, c.format).Number(SongField::kBpm), played.bpms.front().value);

    SongSettings song;
    song.bpm = 175;
    const std::string merged = MergedSimfileText(file, contents, c.format, song, kNoSteps);
    const SongTiming after =
        ReadSimfileSong(ReadSimfileContents(merged, c.format, "f"), c.format, "f").timing;
    std::vector<BeatValue> expected = played.bpms;
    expected.front().value = 175;
    EXPECT_EQ(after.bpms, expected) << merged;
  }
}

}  // namespace
}  // namespace quillforge
