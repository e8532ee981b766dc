// The song's nudges: each step's value and label, a run of them one change for undo that the
// journal keeps nudge by nudge, and the chart never touched.
#include "document/song_nudge.h"

#include <gtest/gtest.h>

#include <string_view>

#include "document/chart_document.h"
#include "storage/chart_journal.h"
#include "tests/support/journal_state_text.h"
#include "tests/support/press_key.h"
#include "tests/support/temp_folder.h"

namespace quillforge {
namespace {

using testing::PressKey;
using testing::StateText;
using testing::TempFolder;

constexpr KeyModifiers kNone{};
constexpr KeyModifiers kCtrl{.ctrl = true};
constexpr KeyModifiers kShift{.shift = true};

struct NudgeCase {
  std::string_view name;
  SongValues before;
  SongNudge nudge;
  std::optional<SongValues> after;  // nothing: refused
  std::string_view label;           // of the values after
};

const NudgeCase kNudges[] = {
    {"a millisecond up", {"", 140, 0.011}, {NudgeStep::kOffsetMillisecond, true},
     SongValues{"", 140, 0.012}, "+0.012s"},
    {"a millisecond down past zero", {"", 140, 0}, {NudgeStep::kOffsetMillisecond, false},
     SongValues{"", 140, -0.001}, "-0.001s"},
    {"back to zero", {"", 140, 0.001}, {NudgeStep::kOffsetMillisecond, false},
     SongValues{"", 140, 0}, "0.000s"},
    {"ten milliseconds up", {"", 140, -0.5}, {NudgeStep::kOffsetTenMilliseconds, true},
     SongValues{"", 140, -0.49}, "-0.490s"},
    {"ten milliseconds down", {"", 140, 1.234}, {NudgeStep::kOffsetTenMilliseconds, false},
     SongValues{"", 140, 1.224}, "+1.224s"},
    // Half a beat at 120 BPM is 0.25 s; at 140 it is 0.2142857... s, kept to six decimals.
    {"half a beat up at 120", {"", 120, 0}, {NudgeStep::kOffsetHalfBeat, true},
     SongValues{"", 120, 0.25}, "+0.250s"},
    {"half a beat down at 140", {"", 140, 0.1}, {NudgeStep::kOffsetHalfBeat, false},
     SongValues{"", 140, -0.114286}, "-0.114s"},
    {"a hundredth of a BPM up", {"", 140, 0}, {NudgeStep::kBpmHundredth, true},
     SongValues{"", 140.01, 0}, "140.01"},
    {"a hundredth down", {"", 140, 0}, {NudgeStep::kBpmHundredth, false},
     SongValues{"", 139.99, 0}, "139.99"},
    {"one BPM up", {"", 139.5, 0.2}, {NudgeStep::kBpmOne, true}, SongValues{"", 140.5, 0.2},
     "140.50"},
    {"one BPM down", {"", 2, 0}, {NudgeStep::kBpmOne, false}, SongValues{"", 1, 0}, "1.00"},
    // What the song form refuses, a nudge refuses too.
    {"a BPM of zero", {"", 0.01, 0}, {NudgeStep::kBpmHundredth, false}, std::nullopt, ""},
    {"a BPM below zero", {"", 0.5, 0}, {NudgeStep::kBpmOne, false}, std::nullopt, ""},
    {"a BPM at the limit", {"", kBpmLimit - 0.5, 0}, {NudgeStep::kBpmOne, true}, std::nullopt,
     ""},
    {"an offset beyond the limit", {"", 120, kOffsetLimit}, {NudgeStep::kOffsetMillisecond, true},
     std::nullopt, ""},
    {"an offset below the limit", {"", 120, -kOffsetLimit + 0.005},
     {NudgeStep::kOffsetTenMilliseconds, false}, std::nullopt, ""},
};

TEST(SongNudge, EachStepMovesItsValueAndTheLabelShowsIt) {
  for (const NudgeCase& c : kNudges) {
    SCOPED_TRACE(c.name);
    const std::optional<SongValues> after = NudgedValues(c.before, c.nudge);
    EXPECT_EQ(after, c.after);
    if (after) {
      EXPECT_EQ(NudgeLabel(*after, c.nudge), c.label);
    }
  }
}

// A thousand steps of a millisecond make exactly a second: nothing creeps in from the binary
// fractions.
TEST(SongNudge, RunsOfStepsAddUpExactly) {
  SongValues values{"", 140, 0};
  for (int i = 0; i < 1000; ++i) values = *NudgedValues(values, {NudgeStep::kOffsetMillisecond});
  EXPECT_EQ(values.offset, 1.0);
  for (int i = 0; i < 1000; ++i) values = *NudgedValues(values, {NudgeStep::kBpmHundredth});
  EXPECT_EQ(values.bpm, 150.0);
}

class NudgeUndoTest : public ::testing::Test {
 protected:
  NudgeUndoTest() {
    document_.AttachJournal(ChartJournal::Create(temp_.PathOf("state"), document_.CurrentState()));
    PressKey(document_, Key::kKeypad8);
    PressKey(document_, Key::kEnter);
    document_.SetSongValues({"", 140, 0});
    document_.TakeChanges();
  }
  void Press(Key key, KeyModifiers modifiers = kNone) { PressKey(document_, key, modifiers); }
  double Offset() const { return document_.song().values.offset; }
  double Bpm() const { return document_.song().values.bpm; }
  std::size_t Records() const {
    return ReadJournal(TempFolder::Read(journal()->path()), "j").records;
  }
  JournalState Replayed() const {
    return ReadJournal(TempFolder::Read(journal()->path()), "j").state;
  }
  const ChartJournal* journal() const { return const_cast<ChartDocument&>(document_).journal(); }

  TempFolder temp_;
  ChartDocument document_;
};

TEST_F(NudgeUndoTest, ARunOfNudgesIsOneChangeAndEachNudgeIsJournalled) {
  const Chart chart = document_.chart();
  const bool unsaved = document_.unsaved();
  const std::size_t changes = document_.history().size();
  const std::size_t records = Records();
  // Every offset step is one run, the half beat too.
  Press(Key::kRight);
  Press(Key::kRight);
  Press(Key::kRight, kCtrl);
  Press(Key::kLeft);
  Press(Key::kRight, kShift);
  EXPECT_EQ(Offset(), 0.225286);  // 0.011 and half a beat at 140 BPM, to six decimals
  EXPECT_EQ(document_.history().size(), changes + 1);
  EXPECT_EQ(Records(), records + 5);
  EXPECT_EQ(StateText(Replayed()), StateText(document_.CurrentState()));
  EXPECT_TRUE(document_.TakeChanges().song);
  // The chart is not touched and its unsaved state stays.
  EXPECT_EQ(document_.chart().chart_lines, chart.chart_lines);
  EXPECT_EQ(document_.chart().measure.steps, chart.measure.steps);
  EXPECT_EQ(document_.unsaved(), unsaved);

  document_.Undo();
  EXPECT_EQ(document_.song().values, (SongValues{"", 140, 0}));
  EXPECT_EQ(StateText(Replayed()), StateText(document_.CurrentState()));
  document_.Redo();
  EXPECT_EQ(Offset(), 0.225286);
  document_.Undo();
  EXPECT_EQ(document_.chart().chart_lines, chart.chart_lines);
  EXPECT_EQ(document_.history().size(), changes + 1);
}

// A run ends at a nudge of the other value, a change of any kind, an undo or a redo.
TEST_F(NudgeUndoTest, ARunEndsAtAnythingButANudgeOfTheSameValue) {
  const std::size_t changes = document_.history().size();
  Press(Key::kPeriod);
  Press(Key::kPeriod, kCtrl);  // the BPM: one run so far
  Press(Key::kRight);          // the offset: a run of its own
  Press(Key::kComma);          // the BPM again: a third
  EXPECT_EQ(document_.history().size(), changes + 3);
  document_.Undo();
  EXPECT_DOUBLE_EQ(Bpm(), 141.01);
  Press(Key::kComma);  // after an undo: a new run, what could be redone dropped
  EXPECT_EQ(document_.history().size(), changes + 3);
  document_.Undo();
  EXPECT_DOUBLE_EQ(Bpm(), 141.01);
  document_.Redo();
  Press(Key::kComma);  // after a redo: a new run again
  EXPECT_EQ(document_.history().size(), changes + 4);
  document_.SetSongValues({"", 120, 0});
  Press(Key::kComma);  // after the song form's OK
  EXPECT_EQ(document_.history().size(), changes + 6);
  Press(Key::kKeypad4);
  Press(Key::kComma);  // after a step
  EXPECT_EQ(document_.history().size(), changes + 8);

  // Back through every change: the step, the form's OK, each run.
  for (const double bpm : {119.99, 119.99, 120.0, 140.99, 141.0, 141.01, 141.01, 140.0}) {
    document_.Undo();
    EXPECT_DOUBLE_EQ(Bpm(), bpm);
  }
  EXPECT_EQ(Offset(), 0);
}

// A run that comes back to where it began is no change, as a song form's OK with the same
// values is none: the next undo takes back the change before it.
TEST_F(NudgeUndoTest, ARunBackToItsStartIsNoChange) {
  const std::size_t changes = document_.history().size();
  Press(Key::kPeriod);
  Press(Key::kComma);
  EXPECT_EQ(document_.history().size(), changes);
  EXPECT_EQ(Bpm(), 140);
  Press(Key::kRight);  // a run of its own again, as after any change
  EXPECT_EQ(document_.history().size(), changes + 1);
  document_.Undo();
  document_.Undo();  // the song form's OK of the set-up
  EXPECT_EQ(Bpm(), 120);
}

// A nudge the song cannot take is no change: no run starts and nothing is recorded.
TEST_F(NudgeUndoTest, ARefusedNudgeChangesNothing) {
  document_.SetSongValues({"", 0.5, 0});
  document_.TakeChanges();
  const std::size_t changes = document_.history().size();
  const std::size_t records = Records();
  Press(Key::kComma, kCtrl);
  EXPECT_EQ(document_.history().size(), changes);
  EXPECT_EQ(Records(), records);
  EXPECT_FALSE(document_.TakeChanges().song);
}

}  // namespace
}  // namespace quillforge
