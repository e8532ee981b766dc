// Going back to committed measures, and undo and redo of each kind of change: what each
// restores, what it shows, which file it remembers and whether the chart is unsaved.
#include <gtest/gtest.h>

#include "document/chart_document.h"
#include "tests/support/press_key.h"
#include "tests/support/scripted_save_dialog.h"
#include "tests/support/temp_folder.h"

namespace quillforge {
namespace {

using testing::PressKey;
using testing::TempFolder;

constexpr KeyModifiers kCtrl{.ctrl = true};
constexpr KeyModifiers kCtrlShift{.ctrl = true, .shift = true};

class UndoTest : public ::testing::Test {
 protected:
  void Keys(std::initializer_list<Key> keys) {
    for (const Key key : keys) PressKey(document_, key);
  }
  void OpenText(const std::string& name, const std::string& text) {
    TempFolder::Write(temp_.PathOf(name), text);
    document_.Open(temp_.PathOf(name));
  }
  const ChartLines& lines() const { return document_.chart().chart_lines; }

  TempFolder temp_;
  ChartDocument document_;
};

TEST_F(UndoTest, ARevisionRewritesOnlyItsLineWhereItStandsAndUndoGivesItsBytesBack) {
  OpenText("long.txt", "#0001:4000000000000000\r\n#002:1000\r\n#004:8000\r\n#005:0000\r\n");
  ASSERT_EQ(document_.chart().measure.measure_no, 5);
  Keys({Key::kPageUp, Key::kPageUp, Key::kPageUp});  // measure 2
  EXPECT_EQ(document_.shown_measure().measure_no, 2);
  EXPECT_EQ(document_.shown_measure().step(1), kLeft);
  PressKey(document_, Key::kKeypad6);
  EXPECT_EQ(lines(), (ChartLines{"#0001:4000000000000000", "#002:9000", "#004:8000"}));
  // Measure 3 has no line: one goes in before the first line with a higher number.
  Keys({Key::kPageDown, Key::kKeypad2});
  EXPECT_EQ(lines(), (ChartLines{"#0001:4000000000000000", "#002:9000", "#003:2000", "#004:8000"}));
  // The long form is rewritten with the fewest digits once a key changes it, and undo brings
  // its bytes back.
  Keys({Key::kHome, Key::kKeypad2});
  EXPECT_EQ(lines().front(), "#001:6000");
  PressKey(document_, Key::kLetterZ, kCtrl);
  EXPECT_EQ(lines().front(), "#0001:4000000000000000");
  PressKey(document_, Key::kLetterZ, kCtrl);
  EXPECT_EQ(lines(), (ChartLines{"#0001:4000000000000000", "#002:9000", "#004:8000"}));
  EXPECT_EQ(document_.shown_measure().measure_no, 3);
  PressKey(document_, Key::kLetterZ, kCtrl);
  EXPECT_EQ(lines()[1], "#002:1000");
  EXPECT_FALSE(document_.unsaved());  // back to what was opened
  // A key that changes no steps is no change: the cursor moves, the line keeps its bytes.
  Keys({Key::kHome, Key::kKeypad8, Key::kHome, Key::kDown});
  EXPECT_EQ(lines().front(), "#0001:4000000000000000");
}

TEST_F(UndoTest, PagingStopsAtMeasureOneAndAtTheMeasureInProgressAndEnterRunsOn) {
  Keys({Key::kKeypad4, Key::kEnter, Key::kKeypad8, Key::kEnter, Key::kKeypad6, Key::kDown});
  const MeasureBuffer in_progress = document_.chart().measure;
  PressKey(document_, Key::kPageDown);  // inert on the measure in progress
  EXPECT_FALSE(document_.ShowsCommittedMeasure());
  Keys({Key::kHome, Key::kPageUp});  // inert on measure 1
  EXPECT_EQ(document_.shown_measure().measure_no, 1);
  EXPECT_TRUE(document_.ShowsCommittedMeasure());
  // Enter on committed measures runs on to the measure in progress, as it was left.
  Keys({Key::kKeypad2, Key::kEnter});
  EXPECT_EQ(document_.shown_measure().measure_no, 2);
  EXPECT_EQ(document_.shown_measure().cursor_row, 1);
  PressKey(document_, Key::kEnter);
  EXPECT_FALSE(document_.ShowsCommittedMeasure());
  EXPECT_EQ(document_.chart().measure.steps, in_progress.steps);
  EXPECT_EQ(document_.chart().measure.cursor_row, in_progress.cursor_row);
  // Backspace on a committed measure only returns.
  Keys({Key::kPageUp, Key::kBackspace});
  EXPECT_FALSE(document_.ShowsCommittedMeasure());
  EXPECT_EQ(lines(), (ChartLines{"#001:3000", "#002:4000"}));
  EXPECT_EQ(document_.chart().measure.measure_no, 3);
}

TEST_F(UndoTest, BackspaceOnMeasureOneTakesEveryLineAndUndoBringsThemBack) {
  OpenText("one.txt", "#005:1000\r\n#002:2000\r\n#001:4000\r\n");
  ASSERT_EQ(document_.chart().measure.measure_no, 1);
  PressKey(document_, Key::kBackspace);
  EXPECT_TRUE(lines().empty());
  EXPECT_EQ(document_.chart().measure.step(1), kNoArrow);
  PressKey(document_, Key::kLetterZ, kCtrl);
  EXPECT_EQ(lines(), (ChartLines{"#005:1000", "#002:2000"}));
  EXPECT_EQ(document_.chart().measure.step(1), kUp);
  EXPECT_FALSE(document_.unsaved());
  PressKey(document_, Key::kLetterZ, kCtrlShift);
  EXPECT_TRUE(lines().empty());
  EXPECT_TRUE(document_.unsaved());
}

// On an empty measure 1 of an empty chart Backspace takes nothing back: no change, so Ctrl+Z
// undoes the change before it (here the first Backspace, which brings the arrow back).
TEST_F(UndoTest, ABackspaceWithNothingToTakeBackIsNoChange) {
  const std::string saved = temp_.PathOf("saved.txt");
  Keys({Key::kKeypad8, Key::kBackspace});
  const std::size_t changes = document_.history().size();
  PressKey(document_, Key::kBackspace);
  EXPECT_EQ(document_.history().size(), changes);
  // Away from row 1 it only moves the cursor back there, as a new measure starts.
  Keys({Key::kDown, Key::kBackspace});
  EXPECT_EQ(document_.history().size(), changes);
  EXPECT_EQ(document_.chart().measure.cursor_row, kFirstRow);
  PressKey(document_, Key::kLetterZ, kCtrl);
  testing::ScriptedSaveDialog dialog(saved);
  testing::SaveThrough(document_, dialog);
  EXPECT_EQ(TempFolder::Read(saved), "#001:4000\r\n");
}

TEST_F(UndoTest, UndoShowsTheChangedMeasureWithTheCursorBeforeAndRedoAfter) {
  Keys({Key::kKeypad4, Key::kEnter, Key::kDown, Key::kDown, Key::kKeypad8});  // #002 row 5
  Keys({Key::kHome, Key::kDown, Key::kKeypad6, Key::kEnd});                   // #001 row 3
  PressKey(document_, Key::kLetterZ, kCtrl);
  EXPECT_EQ(document_.shown_measure().measure_no, 1);
  EXPECT_EQ(document_.shown_measure().cursor_row, 3);
  EXPECT_EQ(document_.shown_measure().step(3), kNoArrow);
  PressKey(document_, Key::kLetterY, kCtrl);
  EXPECT_EQ(document_.shown_measure().step(3), kRight);
  EXPECT_EQ(document_.shown_measure().cursor_row, 5);
  PressKey(document_, Key::kLetterZ, kCtrl);
  PressKey(document_, Key::kLetterZ, kCtrl);
  EXPECT_FALSE(document_.ShowsCommittedMeasure());
  EXPECT_EQ(document_.chart().measure.cursor_row, 5);
  EXPECT_EQ(document_.chart().measure.step(5), kNoArrow);
  // A new change drops what could be redone.
  PressKey(document_, Key::kKeypad2);
  PressKey(document_, Key::kLetterY, kCtrl);
  EXPECT_EQ(document_.chart().measure.step(5), kDown);
  EXPECT_EQ(lines(), (ChartLines{"#001:1000"}));
}

TEST_F(UndoTest, UndoRightAfterASaveTakesTheAppendedLineBackAndTheChartIsUnsavedAgain) {
  const std::string saved = temp_.PathOf("saved.txt");
  Keys({Key::kKeypad8, Key::kEnter, Key::kKeypad4});
  testing::ScriptedSaveDialog dialog(saved);
  testing::SaveThrough(document_, dialog);
  EXPECT_EQ(lines(), (ChartLines{"#001:4000", "#002:1000"}));
  EXPECT_FALSE(document_.unsaved());
  PressKey(document_, Key::kLetterZ, kCtrl);
  EXPECT_EQ(lines(), (ChartLines{"#001:4000"}));
  EXPECT_TRUE(document_.unsaved());
  PressKey(document_, Key::kLetterY, kCtrl);
  EXPECT_FALSE(document_.unsaved());  // redone back to what the file holds
  // A cancelled save's line is a change of its own too.
  testing::ScriptedSaveDialog cancel(std::nullopt);
  testing::SaveThrough(document_, cancel);
  EXPECT_TRUE(document_.unsaved());
  PressKey(document_, Key::kLetterZ, kCtrl);
  EXPECT_FALSE(document_.unsaved());
}

// The save's line is a change like any other: its undo and redo put the cursor back where it
// was at the save, wherever it went since.
TEST_F(UndoTest, UndoingTheSavesLineBringsTheCursorBackToWhereItWasAtTheSave) {
  const std::string saved = temp_.PathOf("saved.txt");
  testing::ScriptedSaveDialog dialog(saved);
  PressKey(document_, Key::kKeypad8);  // cursor to row 3
  testing::SaveThrough(document_, dialog);
  PressKey(document_, Key::kDown);
  PressKey(document_, Key::kLetterZ, kCtrl);
  EXPECT_EQ(document_.chart().measure.cursor_row, 3);
  PressKey(document_, Key::kDown);
  PressKey(document_, Key::kLetterY, kCtrl);
  EXPECT_EQ(document_.chart().measure.cursor_row, 3);
  Keys({Key::kDown, Key::kDown});
  PressKey(document_, Key::kLetterZ, kCtrl);
  PressKey(document_, Key::kKeypad4);
  testing::SaveThrough(document_, dialog);
  EXPECT_EQ(TempFolder::Read(saved), "#001:41000000\r\n");
}

TEST_F(UndoTest, UndoingAnOpenOrNewBringsBackTheChartAndItsFile) {
  const std::string first = temp_.PathOf("first.txt");
  Keys({Key::kKeypad8, Key::kEnter});
  testing::ScriptedSaveDialog dialog(first);
  testing::SaveThrough(document_, dialog);
  Keys({Key::kKeypad2});
  OpenText("second.txt", "#001:1000\r\n#002:8000\r\n");
  EXPECT_EQ(document_.file_path(), temp_.PathOf("second.txt"));
  Keys({Key::kPageUp});
  document_.New();
  EXPECT_TRUE(lines().empty());
  EXPECT_FALSE(document_.ShowsCommittedMeasure());
  PressKey(document_, Key::kLetterZ, kCtrl);
  EXPECT_EQ(lines(), (ChartLines{"#001:1000"}));
  EXPECT_FALSE(document_.ShowsCommittedMeasure());
  PressKey(document_, Key::kLetterZ, kCtrl);
  EXPECT_EQ(lines(), (ChartLines{"#001:4000", "#002:0000"}));
  EXPECT_EQ(document_.chart().measure.step(1), kDown);
  EXPECT_EQ(document_.file_path(), first);
  // Unsaved: clean is only what was last saved, opened or made new, here the "new".
  EXPECT_TRUE(document_.unsaved());
  PressKey(document_, Key::kLetterY, kCtrl);
  PressKey(document_, Key::kLetterY, kCtrl);
  EXPECT_FALSE(document_.unsaved());
  EXPECT_EQ(document_.file_path(), temp_.PathOf("second.txt"));
}

}  // namespace
}  // namespace quillforge
