// Where a chart's song is kept: the simfile beside the chart, the settings ahead of it until an
// export writes it, saves under a new name, a move of the folder, refused simfiles, and the
// settings file giving back every digit of the BPM and the offset.
#include "document/chart_song.h"

#include <gtest/gtest.h>

#include <QSettings>

#include <cmath>
#include <filesystem>
#include <iomanip>
#include <limits>
#include <map>
#include <sstream>

#include "document/chart_document.h"
#include "document/settings_song_store.h"
#include "formats/tag_reader.h"
#include "tests/support/memory_song_store.h"
#include "tests/support/temp_folder.h"

namespace quillforge {
namespace {

using testing::TempFolder;

struct Beside {
  const char* name;
  std::map<std::string, std::string> files;  // beside song.vlk
  SongValues values;                         // music relative to the folder here
  std::vector<BeatValue> bpm_changes;
  std::vector<BeatValue> stops;
  bool has_unplayed_timing = false;
};

class SongBesideChart : public ::testing::TestWithParam<Beside> {};

TEST_P(SongBesideChart, IsReadAsTheGamesReadIt) {
  TempFolder folder;
  for (const auto& [name, text] : GetParam().files) TempFolder::Write(folder.PathOf(name), text);
  testing::MemorySongStore store;
  const SongRead read = ReadChartSong(folder.PathOf("song.vlk"), &store);
  EXPECT_EQ(read.fault, std::nullopt);
  ChartSong expected{GetParam().values, GetParam().bpm_changes, GetParam().stops,
                     GetParam().has_unplayed_timing, {}};
  if (!expected.values.music.empty()) expected.values.music = folder.PathOf(expected.values.music);
  expected.simfile_values = expected.values;
  EXPECT_EQ(read.song, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Files, SongBesideChart,
    ::testing::Values(
        Beside{"NoSimfileGivesTheDefaults", {{"other.sm", "#BPMS:0=150;"}}, {"", 120, 0}, {}, {}},
        Beside{"Sm",
               {{"song.sm", "#MUSIC:m.ogg;\r\n#OFFSET:-0.25;\r\n#BPMS:0.000=150.000,\r\n"
                            "16.000=75.000;\r\n#STOPS:8=0.5;\r\n"}},
               {"m.ogg", 150, -0.25},
               {{16, 75}},
               {{8, 0.5}}},
        Beside{"SmWithoutTimingPlaysAtSixty", {{"song.sm", "#TITLE:x;"}}, {"", 60, 0}, {}, {}},
        Beside{"MusicInASubfolder",
               {{"song.sm", "#MUSIC:audio/m.mp3;#BPMS:0=90;"}},
               {"audio/m.mp3", 90, 0},
               {},
               {}},
        Beside{"SmComesBeforeSscAndDwi",
               {{"song.sm", "#BPMS:0=100;"}, {"song.ssc", "#BPMS:0=200;"},
                {"song.dwi", "#BPM:300;"}},
               {"", 100, 0},
               {},
               {}},
        Beside{"SscDelaysWarpsAndNegativeBpmsAreLeftOut",
               {{"song.ssc", "#VERSION:0.83;#BPMS:0=120,4=-60,8=140;#STOPS:2=-1,3=0;"
                             "#DELAYS:1=0.5;#WARPS:;"}},
               {"", 120, 0},
               {{8, 140}},
               {},
               true},
        Beside{"DwiGapChangesAndFreezesInSixteenthsAndMilliseconds",
               {{"song.dwi", "#FILE:m.wav;#BPM:180;#GAP:250;#CHANGEBPM:64=90;"
                             "#FREEZE:32=500;#SINGLE:BASIC:3:0000;"}},
               {"m.wav", 180, -0.25},
               {{16, 90}},
               {{8, 0.5}}},
        Beside{"BpmsOutOfOrderAreSortedAndTheFirstHoldsFromBeatZero",
               {{"song.sm", "#BPMS:8=200,2=100;"}},
               {"", 100, 0},
               {{8, 200}},
               {}},
        Beside{"BpmsBeforeBeatZeroGiveWayToTheOneInForceThere",
               {{"song.ssc", "#BPMS:0=150,15=75,-615=75,-6=8;"}},
               {"", 150, 0},
               {{15, 75}},
               {}},
        Beside{"TheSongListsPartInSecondsAndDwisMilliseconds",
               {{"song.dwi", "#BPM:180;#SAMPLESTART:30500;#SAMPLELENGTH:9250;#SINGLE:BASIC:3:0000;"}},
               {"", 180, 0, 30.5, 9.25},
               {},
               {}},
        Beside{"ASongListsPartNoGameCouldPlayGivesTheDefaults",
               {{"song.sm", "#BPMS:0=90;#SAMPLESTART:-4;#SAMPLELENGTH:x;"}},
               {"", 90, 0},
               {},
               {}},
        Beside{"ADwiChangeBeforeBeatZeroGivesWayToItsBpm",
               {{"song.dwi", "#BPM:180;#CHANGEBPM:-16=90,32=120;#SINGLE:BASIC:3:0000;"}},
               {"", 180, 0},
               {{8, 120}},
               {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A .ssc whose song plays at 120 BPM from offset 0, and whose Hard chart has a timing of its
// own: 60 BPM, offset -0.5, a stop; its Beginner chart has none.
constexpr char kSplitTiming[] =
    "#VERSION:0.83;\n#MUSIC:m.ogg;\n#OFFSET:0;\n#BPMS:0=120;\n#STOPS:;\n"
    "#NOTEDATA:;\n#STEPSTYPE:dance-single;\n#DIFFICULTY:Beginner;\n#METER:1;\n"
    "#NOTES:\n0001\n0000\n0000\n0000\n;\n"
    "#NOTEDATA:;\n#STEPSTYPE:dance-single;\n#DIFFICULTY:Hard;\n#METER:9;\n"
    "#BPMS:0.000=60.000;\n#OFFSET:-0.500000;\n#STOPS:4=0.25;\n"
    "#NOTES:\n1000\n0000\n0000\n0000\n;\n";

struct WhichChart {
  const char* name;
  std::optional<SourceChart> imported;
  ChartLines lines;
  bool own_timing;
};

class SplitTiming : public ::testing::TestWithParam<WhichChart> {};

// The chart plays with the timing of the simfile's chart that it is: the one it was imported
// from, else the one that holds its steps; the song's when neither is found.
TEST_P(SplitTiming, TheChartPlaysWithTheTimingOfItsOwnChartInTheSimfile) {
  TempFolder folder;
  TempFolder::Write(folder.PathOf("song.ssc"), kSplitTiming);
  const WhichChart& which = GetParam();
  Chart chart;
  chart.LoadChart(which.lines);
  const SongRead read = ReadChartSong(folder.PathOf("song.vlk"), nullptr,
                                      {.imported = which.imported, .chart = &chart});
  EXPECT_EQ(read.fault, std::nullopt);
  const SongValues own{folder.PathOf("m.ogg"), 60, -0.5};
  const SongValues song{folder.PathOf("m.ogg"), 120, 0};
  EXPECT_EQ(read.song.values, which.own_timing ? own : song);
  EXPECT_EQ(read.song.simfile_values, read.song.values);
  const std::vector<BeatValue> own_stops{{4, 0.25}};
  EXPECT_EQ(read.song.stops, which.own_timing ? own_stops : std::vector<BeatValue>());
}

INSTANTIATE_TEST_SUITE_P(
    Charts, SplitTiming,
    ::testing::Values(
        WhichChart{"ImportedFromTheHardChart", SourceChart{1, "Hard"}, {"#001:0000"}, true},
        WhichChart{"ImportedFromTheBeginnerChartThoughItHoldsTheHardSteps",
                   SourceChart{0, "Beginner"}, {"#001:1000"}, false},
        WhichChart{"TheImportedChartGoneTheStepsDecide", SourceChart{1, "Easy"}, {"#001:1000"},
                   true},
        WhichChart{"TheHardStepsWithoutAnImport", std::nullopt, {"#001:1000"}, true},
        WhichChart{"TheBeginnerSteps", std::nullopt, {"#001:8000"}, false},
        WhichChart{"StepsOfNoChart", std::nullopt, {"#001:2000"}, false},
        WhichChart{"LinesNoSimfileHolds", std::nullopt, {"#1000001:1000"}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A chart file of one empty measure at path.
void WriteChart(const std::string& path) { TempFolder::Write(path, "#001:0000\r\n"); }

TEST(DocumentSong, SettingsComeAheadOfTheSimfileUntilAnExportWritesIt) {
  TempFolder folder;
  TempFolder::Write(folder.PathOf("song.sm"), "#BPMS:0=150,16=75;#OFFSET:0.1;");
  WriteChart(folder.PathOf("song.vlk"));
  testing::MemorySongStore store;
  ChartDocument document(&store);
  document.Open(folder.PathOf("song.vlk"));
  const SongValues set{folder.PathOf("m.ogg"), 128, -0.5};
  document.SetSongValues(set);
  EXPECT_EQ(document.song().bpm_changes, (std::vector<BeatValue>{{16, 75}}));

  // A restart: a new document finds the values kept for the chart's full path.
  ChartDocument restarted(&store);
  restarted.Open(folder.PathOf("./song.vlk"));
  EXPECT_EQ(restarted.song().values, set);

  // An export to another file changes nothing; one to the chart's simfile hands over.
  restarted.SongExported(folder.PathOf("elsewhere.sm"));
  EXPECT_EQ(store.kept.size(), 1u);
  TempFolder::Write(folder.PathOf("song.sm"), "#MUSIC:m.ogg;#BPMS:0=128;#OFFSET:-0.5;");
  restarted.SongExported(folder.PathOf("song.sm"));
  EXPECT_TRUE(store.kept.empty());
  EXPECT_EQ(restarted.song().values, set);
  EXPECT_TRUE(restarted.song().bpm_changes.empty());
  EXPECT_TRUE(restarted.TakeChanges().errors.empty());
}

TEST(DocumentSong, AMovedFolderKeepsTheSimfileSongButNotTheSettings) {
  TempFolder folder;
  std::filesystem::create_directory(folder.path() / "a");
  TempFolder::Write(folder.PathOf("a/song.dwi"), "#FILE:m.ogg;#BPM:140;");
  testing::MemorySongStore store;
  store.kept[folder.PathOf("a/song.vlk")] = {folder.PathOf("a/m.ogg"), 100, 0};
  std::filesystem::rename(folder.path() / "a", folder.path() / "b");
  EXPECT_EQ(ReadChartSong(folder.PathOf("b/song.vlk"), &store).song.values,
            (SongValues{folder.PathOf("b/m.ogg"), 140, 0}));
}

TEST(DocumentSong, ARefusedSimfileIsNamedAndTheSettingsStillCount) {
  TempFolder folder;
  TempFolder::Write(folder.PathOf("song.sm"), "#BPMS:0=1x0;");
  WriteChart(folder.PathOf("song.vlk"));
  testing::MemorySongStore store;
  store.kept[folder.PathOf("song.vlk")] = {"", 90, 0};
  ChartDocument document(&store);
  document.Open(folder.PathOf("song.vlk"));
  const std::vector<std::string> errors = document.TakeChanges().errors;
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find(folder.PathOf("song.sm") + " の 1 行目"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("1x0"), std::string::npos) << errors[0];
  EXPECT_EQ(document.song().values.bpm, 90);
}

TEST(DocumentSong, AnUnsavedChartKeepsItsSongInMemoryAndASaveUnderANewNameCarriesIt) {
  TempFolder folder;
  testing::MemorySongStore store;
  ChartDocument document(&store);
  const SongValues set{"/music/m.ogg", 170, 0.02};
  document.SetSongValues(set);
  EXPECT_TRUE(store.kept.empty());
  document.Save(folder.PathOf("new.vlk"));
  EXPECT_EQ(store.kept.at(folder.PathOf("new.vlk")), set);
  // Saving again under the same name changes nothing; a name whose song is the same keeps
  // nothing new.
  document.Save(folder.PathOf("new.vlk"));
  TempFolder::Write(folder.PathOf("same.ssc"), "#MUSIC:/music/m.ogg;#BPMS:0=170;#OFFSET:0.02;");
  document.Save(folder.PathOf("same.vlk"));
  EXPECT_EQ(store.kept.size(), 1u);
  EXPECT_EQ(document.song().values, set);
}

// The song form's OK is a change: undone and redone with the settings following, and one that
// sets the values the song has already is none.
TEST(DocumentSong, ASongChangeIsUndoneAndRedoneWithTheSettings) {
  TempFolder folder;
  TempFolder::Write(folder.PathOf("song.sm"), "#BPMS:0=150;");
  WriteChart(folder.PathOf("song.vlk"));
  testing::MemorySongStore store;
  ChartDocument document(&store);
  document.Open(folder.PathOf("song.vlk"));
  document.TakeChanges();
  const std::size_t changes = document.history().size();
  document.SetSongValues({"", 150, 0});
  EXPECT_EQ(document.history().size(), changes);
  document.SetSongValues({"", 128, -0.5});
  EXPECT_TRUE(document.TakeChanges().song);
  EXPECT_FALSE(document.unsaved());
  document.Undo();
  EXPECT_EQ(document.song().values, (SongValues{"", 150, 0}));
  EXPECT_EQ(store.kept.at(folder.PathOf("song.vlk")), (SongValues{"", 150, 0}));
  EXPECT_TRUE(document.TakeChanges().song);
  document.Redo();
  EXPECT_EQ(document.song().values, (SongValues{"", 128, -0.5}));
  EXPECT_EQ(store.kept.at(folder.PathOf("song.vlk")), (SongValues{"", 128, -0.5}));
}

// Every digit a double holds, so that a failure shows the digits lost.
std::string AllDigits(double value) {
  std::ostringstream text;
  text << std::setprecision(std::numeric_limits<double>::max_digits10) << value;
  return text.str();
}

// An entry edited by hand, or kept before a field was: a field the form would refuse, or one
// missing, gives the field's default where it has one, and the entry counts as none where not.
TEST(SettingsSongStore, TakesAFieldThatIsMissingOrRefusedAsItsDefaultOrNotAtAll) {
  const std::string chart = "/songs/by hand.vlk";
  const SongValues kept{"/songs/m.ogg", 140, -0.5, 30, 15};
  const struct {
    const char* name;
    const char* key;
    const char* value;  // nullptr: the key is removed
    std::optional<SongValues> found;
  } cases[] = {
      {"as kept", "bpm", "140", kept},
      {"a BPM that is no number", "bpm", "fast", std::nullopt},
      {"a BPM of 0", "bpm", "0", std::nullopt},
      {"no BPM", "bpm", nullptr, std::nullopt},
      {"an offset beyond an hour", "offset", "4000", SongValues{"/songs/m.ogg", 140, 0, 30, 15}},
      {"no song list's part", "sample-start", nullptr,
       SongValues{"/songs/m.ogg", 140, -0.5, kDefaultSampleStart, 15}},
      {"a part of no length", "sample-length", "0",
       SongValues{"/songs/m.ogg", 140, -0.5, 30, kDefaultSampleLength}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SettingsSongStore().Keep(chart, kept);
    {
      QSettings file(QSettings::IniFormat, QSettings::UserScope, "quillforge", "songs");
      file.beginGroup("chart-" + QByteArray::fromStdString(chart).toHex());
      if (c.value == nullptr) {
        file.remove(c.key);
      } else {
        file.setValue(c.key, c.value);
      }
    }
    EXPECT_EQ(SettingsSongStore().Find(chart), c.found);
    SettingsSongStore().Forget(chart);
  }
}

// A digit lost here shifts every beat of the playing after a restart.
TEST(SettingsSongStore, GivesBackTheBpmAndTheOffsetToTheirLastDigit) {
  const struct {
    const char* name;
    double bpm;
    double offset;
  } cases[] = {
      {"many digits", 174.123456, -0.123456789},
      {"seventeen significant digits", 0.1 + 0.2, 1.0 / 3},
      {"large", 99999.987654321, 3599.99999999},
      {"small", 0.000001234567891, 0.000000123456789},
      {"negative offsets", 128, -3599.876543219},
      {"a small negative offset", 150.5, -0.000987654321},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string chart = std::string("/songs/") + c.name + ".vlk";
    // The song list's part, kept the same way, from the offset's digits.
    const double start = std::abs(c.offset);
    SettingsSongStore().Keep(chart, {"/songs/m.ogg", c.bpm, c.offset, start, start / 3 + 0.5});
    const std::optional<SongValues> found = SettingsSongStore().Find(chart);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(AllDigits(found->bpm), AllDigits(c.bpm));
    EXPECT_EQ(AllDigits(found->offset), AllDigits(c.offset));
    EXPECT_EQ(AllDigits(found->sample_start), AllDigits(start));
    EXPECT_EQ(AllDigits(found->sample_length), AllDigits(start / 3 + 0.5));
    EXPECT_EQ(found->music, "/songs/m.ogg");
    SettingsSongStore().Forget(chart);
  }
}

TEST(MusicText, IsRelativeInsideTheFolderAndFullOutside) {
  EXPECT_EQ(MusicText("/a/b/m.ogg", "/a/b"), "m.ogg");
  EXPECT_EQ(MusicText("/a/b/c/m.ogg", "/a/b/"), "c/m.ogg");
  EXPECT_EQ(MusicText("/a/m.ogg", "/a/b"), "/a/m.ogg");
  EXPECT_EQ(MusicText("", "/a"), "");
}

}  // namespace
}  // namespace quillforge
