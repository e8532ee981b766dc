// Playing from the keypad in the real editor on Xvfb, heard on a private sound server's null
// sink: the clicks exact to the sample, every one of many plays heard, silence within a buffer after keypad -, nothing when
// nothing plays, the cursor line following the row heard, a nudge heard from the loop's next
// pass; and an editor with no sound server
// that says so once and goes on taking every key.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <set>

#include "tests/e2e/e2e_fixture.h"
#include "tests/sound/sound_server.h"

namespace quillforge::e2e {
namespace {

using quillforge::testing::ClickOnsets;
using quillforge::testing::SoundServer;

constexpr int kRate = 48000;
// 240 BPM: a beat is 12000 frames, a measure 48000. Every click below falls on a beat: the
// lead-in's step and metronome beats, then the measure's steps and beats.
constexpr std::int64_t kBeatFrames = kRate * 60 / 240;
constexpr std::int64_t kQuietFrames = 1000;
// What may still sound after keypad -: what the server had taken (Qt's 20 ms periods, the
// sink's own latency) and the recorder's 5 ms.
constexpr std::int64_t kOneBufferFrames = kRate / 10;
constexpr QRgb kCursorRed = qRgb(255, 0, 0);

bool AllSilent(const std::vector<std::int16_t>& stereo, std::int64_t from_frame) {
  const auto from = static_cast<std::size_t>(std::max<std::int64_t>(from_frame, 0) * 2);
  if (from >= stereo.size()) return true;
  return std::all_of(stereo.begin() + static_cast<std::ptrdiff_t>(from), stereo.end(),
                     [](std::int16_t s) { return s == 0; });
}

class SoundEditorTest : public EditorTest {
 protected:
  static void SetUpTestSuite() {
    EditorTest::SetUpTestSuite();
    server_ = new SoundServer;  // before any editor starts: they find it through the environment
  }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
    EditorTest::TearDownTestSuite();
  }

  void SetUp() override {
    EditorTest::SetUp();
    // Measure 2 on screen, up on beats 1 and 2; the lead-in is measure 1, left on beat 1; no
    // music, so the beats without arrows get the metronome.
    std::ofstream(PathOf("song.vlk"), std::ios::binary) << "#001:1000\r\n#002:4400\r\n";
    std::ofstream(PathOf("song.sm"), std::ios::binary) << "#BPMS:0=240;\r\n";
    editor_.reset();
    editor_ = std::make_unique<EditorWindow>(
        *display_, folder_.string(),
        EditorStart{state_home_.string(), config_home_.string(), StartAnswer::kNoQuestion, 1,
                    {PathOf("song.vlk")}});
  }

  static void Wait(int milliseconds) { usleep(static_cast<useconds_t>(milliseconds) * 1000); }

  // The rows whose cursor line is shown now.
  std::set<int> CursorRows() const {
    const QImage window = editor_->Grab();
    std::set<int> rows;
    for (int row = kFirstRow; row <= kLastRow; ++row) {
      const layout::Rect line = layout::CursorLine(row);
      if (window.pixel(line.left + 1, line.top) == kCursorRed) rows.insert(row);
    }
    return rows;
  }

  static inline SoundServer* server_ = nullptr;
};

TEST_F(SoundEditorTest, KeypadStarPlaysTheLeadInAndTheMeasureExactToTheSample) {
  server_->StartRecording();
  Wait(500);
  editor_->Keys({"KP_Multiply"});
  Wait(2500);
  const std::vector<std::int16_t> heard = server_->StopRecording();

  const std::vector<std::int64_t> onsets = ClickOnsets(heard, kQuietFrames);
  ASSERT_EQ(onsets.size(), 8u) << "lead-in: 4 beats; measure: 4 beats";
  for (std::size_t i = 1; i < onsets.size(); ++i) {
    EXPECT_EQ(onsets[i] - onsets[i - 1], kBeatFrames) << "click " << i;
  }
  // Nothing before the key, nothing after the measure's last beat has died away.
  EXPECT_GT(onsets.front(), kRate / 4);
  EXPECT_TRUE(AllSilent(heard, onsets.back() + kBeatFrames));
  EXPECT_EQ(CursorRows(), std::set<int>{1});  // back where it was
}

// Twenty plays in one editor, one after another: every one of them is heard in full.
TEST_F(SoundEditorTest, EveryOneOfTwentyPlaysIsHeard) {
  constexpr int kPlays = 20;
  server_->StartRecording();
  Wait(500);
  for (int play = 0; play < kPlays; ++play) {
    editor_->Keys({"KP_Multiply"});
    Wait(2300);  // the lead-in and the measure: two seconds at 240 BPM
  }
  const std::vector<std::int16_t> heard = server_->StopRecording();
  const std::vector<std::int64_t> onsets = ClickOnsets(heard, kQuietFrames);
  ASSERT_EQ(onsets.size(), 8u * kPlays) << "each play: 4 beats of lead-in, 4 of the measure";
  for (std::size_t i = 0; i < onsets.size(); ++i) {
    if (i % 8 == 0) continue;  // a play's first click: the gap before it is the key's
    EXPECT_EQ(onsets[i] - onsets[i - 1], kBeatFrames) << "click " << i;
  }
}

TEST_F(SoundEditorTest, ALoopIsFollowedByTheCursorAndKeypadMinusSilencesItWithinABuffer) {
  server_->StartRecording();
  // Editing keys sound nothing.
  editor_->Keys({"KP_Insert", "KP_Insert"});  // keypad 0 twice: the cursor to row 5
  Wait(300);
  display_->Xdotool({"keydown", "ctrl", "key", "KP_Multiply", "keyup", "ctrl"});
  std::set<int> seen;
  for (int grabs = 0; grabs < 40; ++grabs) {
    const std::set<int> rows = CursorRows();
    EXPECT_EQ(rows.size(), 1u);
    seen.insert(rows.begin(), rows.end());
    Wait(50);
  }
  // Past the lead-in (1 s) the line walks the measure's rows over and over.
  EXPECT_GE(seen.size(), 4u);
  editor_->Keys({"KP_Subtract"});
  const std::int64_t stopped_at = server_->RecordedFrames();
  Wait(800);
  const std::vector<std::int16_t> heard = server_->StopRecording();

  const std::vector<std::int64_t> onsets = ClickOnsets(heard, kQuietFrames);
  ASSERT_GE(onsets.size(), 9u) << "the lead-in and more than a measure";
  for (std::size_t i = 1; i < onsets.size(); ++i) {
    EXPECT_EQ(onsets[i] - onsets[i - 1], kBeatFrames) << "click " << i;
  }
  EXPECT_TRUE(AllSilent(heard, stopped_at + kOneBufferFrames));
  EXPECT_TRUE(editor_->WaitForPixel(layout::CursorLine(5).left + 1, layout::CursorLine(5).top,
                                    kCursorRed));
  EXPECT_EQ(CursorRows(), std::set<int>{5});
}

// Ctrl+Comma during a loop's first pass: that pass ends at 240 BPM, the next ones play at 239
// without a break, and the loop never stops.
TEST_F(SoundEditorTest, ANudgeDuringALoopIsHeardFromItsNextPass) {
  server_->StartRecording();
  Wait(300);
  display_->Xdotool({"keydown", "ctrl", "key", "KP_Multiply", "keyup", "ctrl"});
  Wait(1400);  // past the lead-in, in the measure's first pass
  display_->Xdotool({"keydown", "ctrl", "key", "comma", "keyup", "ctrl"});
  Wait(3200);  // the rest of that pass and two passes more
  editor_->Keys({"KP_Subtract"});
  const std::vector<std::int16_t> heard = server_->StopRecording();

  const std::vector<std::int64_t> onsets = ClickOnsets(heard, kQuietFrames);
  ASSERT_GE(onsets.size(), 15u) << "the lead-in, the first pass and most of two more";
  // A beat at 239 BPM lasts 2880000 / 239 = 12050.2 frames; each row falls on its rounded sample.
  constexpr double kBeatAt239 = kRate * 60.0 / 239;
  for (std::size_t i = 1; i < onsets.size(); ++i) {
    SCOPED_TRACE(i);
    const std::int64_t gap = onsets[i] - onsets[i - 1];
    // The lead-in's 4 beats and the first pass's (its last beat to the wrap included) at 240.
    if (i <= 8) {
      EXPECT_EQ(gap, kBeatFrames);
    } else {
      EXPECT_NEAR(static_cast<double>(gap), kBeatAt239, 1.0);
    }
  }
}

TEST_F(SoundEditorTest, WithoutASoundServerTheEditorSaysSoOnceAndTakesEveryKey) {
  setenv("PULSE_SERVER", "unix:/nonexistent/quillforge-no-server", 1);
  editor_.reset();
  editor_ = StartEditor();
  unsetenv("PULSE_SERVER");

  editor_->Keys({"KP_Multiply"});
  ASSERT_FALSE(editor_->WaitForDialog().empty()) << "no message that sound cannot be played";
  const QImage before = editor_->Grab();
  editor_->Keys({"KP_Multiply", "KP_Left"});  // keypad 4: left on row 1
  Wait(500);
  const std::string pid = std::to_string(editor_->process().pid());
  const std::string windows = display_->Xdotool({"search", "--onlyvisible", "--pid", pid}, true);
  EXPECT_EQ(std::count(windows.begin(), windows.end(), '\n'), 2) << "the window and one message";
  // The key reached the window, not the message: the left arrow is on row 1, the cursor on 3.
  EXPECT_NE(editor_->Grab(), before);
  EXPECT_EQ(CursorRows(), std::set<int>{3});
}

}  // namespace
}  // namespace quillforge::e2e
