// The fit from beat times made in the test: a tracker's beats (jittered, with beats missed,
// stray ones, a tempo change or a stretch at double tempo) and the attacks under them.
#include "sync/beat_fit.h"

#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace quillforge {
namespace {

// A part of a song at one tempo: `count` beats from where the part before ended.
struct Part {
  double bpm;
  int count;
};

struct Song {
  std::vector<double> beats;   // what the tracker says
  std::vector<double> onsets;  // the attacks
};

// The beats of the parts from first_beat on. The tracker's beats are off by up to jitter seconds
// (uniform, fixed seed); every missed-th is left out, after every stray-th one comes off the grid
// (at a third of a beat); the attacks are the grid itself.
Song MakeSong(double first_beat, const std::vector<Part>& parts, double jitter = 0, int missed = 0,
              int stray = 0) {
  Song song;
  std::mt19937 random(11);
  std::uniform_real_distribution<double> off(-jitter, jitter);
  double time = first_beat;
  int index = 0;
  for (const Part& part : parts) {
    const double beat = 60.0 / part.bpm;
    for (int i = 0; i < part.count; ++i, ++index, time += beat) {
      song.onsets.push_back(time);
      if (missed > 0 && index % missed == missed - 1) continue;
      song.beats.push_back(time + off(random));
      if (stray > 0 && index % stray == stray - 1) song.beats.push_back(time + beat / 3);
    }
  }
  return song;
}

struct FitCase {
  std::string name;
  Song song;
  double bpm;         // 0: no tempo
  double first_beat;  // seconds
  bool tempo_changes = false;
};

void PrintTo(const FitCase& c, std::ostream* out) {
  *out << c.name;
}

class FitTempoTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitTempoTest, FindsTheTempoAndTheFirstBeat) {
  const FitCase& c = GetParam();
  const std::optional<TempoFit> fit = FitTempo(c.song.beats, c.song.onsets);
  if (c.bpm == 0) {
    EXPECT_FALSE(fit) << fit->bpm;
    return;
  }
  ASSERT_TRUE(fit);
  EXPECT_NEAR(fit->bpm, c.bpm, 0.01);
  EXPECT_NEAR(fit->first_beat, c.first_beat, 0.001);
  EXPECT_EQ(fit->tempo_changes, c.tempo_changes);
}

std::vector<double> Shifted(std::vector<double> times, double by) {
  for (double& time : times) time += by;
  return times;
}

std::vector<FitCase> Cases() {
  std::vector<FitCase> cases;
  cases.push_back({"Steady", MakeSong(0.5, {{140, 120}}), 140, 0.5});
  cases.push_back({"Fractional", MakeSong(0.2, {{123.45, 120}}, 0.005), 123.45, 0.2});
  cases.push_back({"MissedBeats", MakeSong(1.0, {{150, 150}}, 0.004, 5), 150, 1.0});
  cases.push_back({"StrayBeats", MakeSong(0.3, {{96, 100}}, 0.004, 0, 7), 96, 0.3});
  // The second part is the longer: its tempo, and its first beat.
  cases.push_back(
      {"TempoChange", MakeSong(0.4, {{100, 40}, {160, 120}}, 0.003), 160, 0.4 + 40 * 0.6, true});
  // The tracker ran at double tempo for a while: the same song's pulse, no change.
  {
    Song song = MakeSong(0.1, {{120, 100}, {240, 40}}, 0.003);
    cases.push_back({"StretchAtDoubleTempo", song, 120, 0.1});
  }
  cases.push_back({"TooFewBeats", MakeSong(0.5, {{128, kFewestSteadyBeats - 2}}), 0, 0});
  // A steady tracker over music whose attacks do not follow it (noise): no tempo.
  {
    Song song = MakeSong(0.5, {{128, 100}});
    song.onsets = Shifted(song.onsets, 60.0 / 128 / 2);
    cases.push_back({"AttacksOffTheGrid", song, 0, 0});
  }
  // Speech: the tracker settles on some steady pulse, and onsets come many a second (14 here)
  // with no pulse of their own; some fall near any grid by chance.
  {
    Song song = MakeSong(0.5, {{152.5, 80}}, 0.004);
    song.onsets.clear();
    std::mt19937 random(5);
    std::uniform_real_distribution<double> gap(0.05, 0.093);
    for (double time = 0.1; time < 35; time += gap(random)) song.onsets.push_back(time);
    cases.push_back({"SpeechLikeOnsets", song, 0, 0});
  }
  // A quiet intro whose attacks the tracker did not follow: beat 0 on its first attack.
  {
    Song song = MakeSong(2.0, {{110, 100}});
    for (int k = 1; k <= 3; ++k) song.onsets.insert(song.onsets.begin(), 2.0 - k * 4 * 60.0 / 110);
    cases.push_back({"QuietIntro", song, 110, 2.0 - 3 * 4 * 60.0 / 110});
  }
  // A long soft intro whose later chords swell in too slowly to leave onsets on the grid: beat 0
  // on the music's first sound, 32 beats before the run.
  {
    Song song = MakeSong(0.3 + 32 * 60.0 / 145, {{145, 100}});
    for (int k = 1; k < 8; ++k)
      song.onsets.insert(song.onsets.begin(), 0.3 + k * 4 * 60.0 / 145 + 0.06);
    song.onsets.insert(song.onsets.begin(), 0.3);
    cases.push_back({"LongSoftIntro", song, 145, 0.3});
  }
  // A pick-up note half a beat before the first beat is not beat 0.
  {
    Song song = MakeSong(1.0, {{90, 80}});
    song.onsets.insert(song.onsets.begin(), 1.0 - 60.0 / 90 / 2);
    cases.push_back({"PickUpBeforeTheFirstBeat", song, 90, 1.0});
  }
  cases.push_back({"Slowest", MakeSong(0.0, {{60, 60}}, 0.005), 60, 0.0});
  cases.push_back({"Fastest", MakeSong(0.05, {{240, 200}}, 0.003), 240, 0.05});
  cases.push_back({"NoBeats", Song{}, 0, 0});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Songs, FitTempoTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return info.param.name; });

// The tracker's beats only (no attacks near them): the line is theirs, and the whole-number BPM
// that fits as well is taken, or not where it does not.
TEST(WholeBpmThatFitsTest, TakesTheWholeNumberOnlyWhereItFits) {
  struct Case {
    double bpm;
    double jitter;
    std::optional<double> whole;
  };
  for (const Case& c : std::vector<Case>{{128, 0.004, 128.0},
                                         {127.999, 0.004, 128.0},
                                         {127.99, 0.004, std::nullopt},
                                         {127.7, 0.004, std::nullopt},
                                         {123.45, 0.0005, std::nullopt},
                                         {87.5, 0.004, std::nullopt}}) {
    const Song song = MakeSong(0.3, {{c.bpm, 200}}, c.jitter);
    const std::optional<SteadyRun> run = FindSteadyRun(song.beats);
    ASSERT_TRUE(run) << c.bpm;
    EXPECT_EQ(WholeBpmThatFits(*run), c.whole) << c.bpm;
  }
}

TEST(FindSteadyRunTest, SkipsExcludedBeatsAndKeepsTimeOrder) {
  const Song song = MakeSong(0.0, {{120, 30}});
  const std::unique_ptr<bool[]> excluded = std::make_unique<bool[]>(song.beats.size());
  for (std::size_t i = 0; i < song.beats.size(); ++i) excluded[i] = i < 20;
  const std::optional<SteadyRun> run =
      FindSteadyRun(song.beats, std::span<const bool>(excluded.get(), song.beats.size()));
  ASSERT_TRUE(run);
  EXPECT_EQ(run->members.front(), 20u);
  EXPECT_EQ(run->members.size(), 10u);
  EXPECT_TRUE(std::is_sorted(run->members.begin(), run->members.end()));
}

// Over random songs (tempo, first beat, jitter, missed beats): the tempo within 0.01 and the
// first beat within a millisecond, every time.
TEST(FitTempoProperty, RandomSteadySongs) {
  std::mt19937 random(2026);
  std::uniform_real_distribution<double> bpm(80, 200), first(0, 2), jitter(0, 0.008);
  std::uniform_int_distribution<int> missed(0, 9);
  for (int run = 0; run < 200; ++run) {
    const double tempo = std::round(bpm(random) * 100) / 100;
    const double start = first(random);
    const int count = static_cast<int>(60 * tempo / 60);
    const Song song = MakeSong(start, {{tempo, count}}, jitter(random), missed(random) + 3);
    const std::optional<TempoFit> fit = FitTempo(song.beats, song.onsets);
    ASSERT_TRUE(fit) << tempo << " " << start;
    EXPECT_NEAR(fit->bpm, tempo, 0.01) << start;
    EXPECT_NEAR(fit->first_beat, start, 0.001) << tempo;
    EXPECT_FALSE(fit->tempo_changes) << tempo;
  }
}

}  // namespace
}  // namespace quillforge
