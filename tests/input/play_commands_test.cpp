// The playing keys from Qt's key code on: keypad * plays (with Ctrl it loops), keypad - stops,
// the main keyboard's * and - do nothing; and which keys stop a play before they act.
#include "input/play_commands.h"

#include <gtest/gtest.h>

#include <QtCore/qnamespace.h>

#include "input/document_commands.h"

namespace quillforge {
namespace {

struct PlayCase {
  const char* what;
  int qt_key;
  bool keypad;
  PlayCommand plain;
  PlayCommand with_ctrl;
  bool stops;  // the same with and without Ctrl, except where noted in the test
};

constexpr PlayCase kPlayCases[] = {
    {"keypad *", Qt::Key_Asterisk, true, PlayCommand::kPlay, PlayCommand::kLoop, false},
    {"keypad -", Qt::Key_Minus, true, PlayCommand::kStop, PlayCommand::kStop, false},
    {"main *", Qt::Key_Asterisk, false, PlayCommand::kNone, PlayCommand::kNone, false},
    {"main -", Qt::Key_Minus, false, PlayCommand::kNone, PlayCommand::kNone, false},
    // Every key that changes the chart or moves the cursor stops first.
    {"keypad 8", Qt::Key_8, true, PlayCommand::kNone, PlayCommand::kNone, true},
    {"keypad 8, NumLock off", Qt::Key_Up, true, PlayCommand::kNone, PlayCommand::kNone, true},
    {"keypad 5", Qt::Key_5, true, PlayCommand::kNone, PlayCommand::kNone, true},
    {"keypad 0", Qt::Key_0, true, PlayCommand::kNone, PlayCommand::kNone, true},
    {"keypad +", Qt::Key_Plus, true, PlayCommand::kNone, PlayCommand::kNone, true},
    {"keypad /", Qt::Key_Slash, true, PlayCommand::kNone, PlayCommand::kNone, true},
    {"Enter", Qt::Key_Enter, true, PlayCommand::kNone, PlayCommand::kNone, true},
    {"Return", Qt::Key_Return, false, PlayCommand::kNone, PlayCommand::kNone, true},
    {"Backspace", Qt::Key_Backspace, false, PlayCommand::kNone, PlayCommand::kNone, true},
    {"Space", Qt::Key_Space, false, PlayCommand::kNone, PlayCommand::kNone, true},
    {"Up", Qt::Key_Up, false, PlayCommand::kNone, PlayCommand::kNone, true},
    {"Down", Qt::Key_Down, false, PlayCommand::kNone, PlayCommand::kNone, true},
    {"Delete", Qt::Key_Delete, false, PlayCommand::kNone, PlayCommand::kNone, true},
    // Paging moves the view.
    {"Page Up", Qt::Key_PageUp, false, PlayCommand::kNone, PlayCommand::kNone, true},
    {"Page Down", Qt::Key_PageDown, false, PlayCommand::kNone, PlayCommand::kNone, true},
    {"Home", Qt::Key_Home, false, PlayCommand::kNone, PlayCommand::kNone, true},
    {"End", Qt::Key_End, false, PlayCommand::kNone, PlayCommand::kNone, true},
    // Keys that do nothing leave the play going, as do the export and the song's form.
    {"main 8", Qt::Key_8, false, PlayCommand::kNone, PlayCommand::kNone, false},
    {"Left", Qt::Key_Left, false, PlayCommand::kNone, PlayCommand::kNone, false},
    {"keypad decimal", Qt::Key_Period, true, PlayCommand::kNone, PlayCommand::kNone, false},
    {"E", Qt::Key_E, false, PlayCommand::kNone, PlayCommand::kNone, false},
    {"M", Qt::Key_M, false, PlayCommand::kNone, PlayCommand::kNone, false},
};

TEST(PlayCommands, EachKeyPlaysStopsOrStopsBeforeItActs) {
  for (const PlayCase& c : kPlayCases) {
    for (const bool ctrl : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.what << (ctrl ? " with Ctrl" : ""));
      const Key key = KeyFromQt(c.qt_key, c.keypad);
      EXPECT_EQ(PlayKeyCommand(key, ctrl), ctrl ? c.with_ctrl : c.plain);
      EXPECT_EQ(StopsPlayback(key, ctrl), c.stops);
    }
  }
}

TEST(PlayCommands, OpenUndoAndRedoStopAPlayButTheirLettersAloneDoNothing) {
  for (const int letter : {Qt::Key_O, Qt::Key_Z, Qt::Key_Y}) {
    const Key key = KeyFromQt(letter, false);
    EXPECT_TRUE(StopsPlayback(key, true));
    EXPECT_FALSE(StopsPlayback(key, false));
  }
}

TEST(DocumentCommands, CtrlMOpensTheSongsFormAndMAloneDoesNothing) {
  const Key m = KeyFromQt(Qt::Key_M, false);
  EXPECT_EQ(DocumentKeyCommand(m, true), DocumentCommand::kSongForm);
  EXPECT_EQ(DocumentKeyCommand(m, false), DocumentCommand::kNone);
  EXPECT_EQ(DocumentKeyCommand(KeyFromQt(Qt::Key_M, true), true), DocumentCommand::kNone);
}

}  // namespace
}  // namespace quillforge
