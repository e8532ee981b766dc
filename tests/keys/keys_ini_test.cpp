// keys.ini's text: what good files set, every kind of bad line with the problem it reports while
// the good lines still apply, and the writer's text read back as it was.
#include "keys/keys_ini.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace quillforge {
namespace {

using enum Action;

// Builds the expected chords in the order given, which matters because vectors are compared
// element by element. The result of ChordNamed is dereferenced unchecked, so pass only names known
// to be good.
std::vector<KeyChord> Chords(std::initializer_list<const char*> texts) {
  std::vector<KeyChord> chords;
  for (const char* text : texts) chords.push_back(*ChordNamed(text));
  return chords;
}

// Empty text is valid input: default settings and no problem, the same result as KeySettings{}.
TEST(KeysIni, EmptyTextIsTheKeypadLayout) {
  const KeysIniContents read = ReadKeysIni("");
  EXPECT_EQ(read.settings, KeySettings{});
  EXPECT_TRUE(read.problems.empty());
}

// Every row must read without a problem and give exactly its layout and replacements. The swap row
// shows that a replacement may take a key the layout gives to another action, and the last row
// that KeyA and Shift+KeyA are different chords and do not clash.
TEST(KeysIni, GoodFilesSetTheLayoutAndTheReplacedKeys) {
  const struct {
    const char* what;
    const char* text;
    Layout layout;
    // An action missing from the map keeps the layout's keys; one present with an empty list has
    // no keys at all. "play=" therefore expects an entry for play, not an empty map.
    std::map<Action, std::vector<KeyChord>> replaced;
  } cases[] = {
      {"only the layout", "[General]\nlayout=laptop\n", Layout::kLaptop, {}},
      {"the layout before any section", "layout=laptop\n", Layout::kLaptop, {}},
      {"CR LF, spaces, comments, a byte order mark and a quoted value",
       "\xEF\xBB\xBF; my keys\r\n[General]\r\n  layout = \"laptop\"  \r\n\r\n# keys\r\n[keys]\r\n"
       "step-left = KeyA , numpad4\r\n",
       Layout::kLaptop,
       {{kStepLeft, Chords({"KeyA", "Numpad4"})}}},
      {"Qt's quoted list item and modifiers in any case",
       "[keys]\nundo=\"ctrl+KeyQ\", CTRL + shift + KeyW\n",
       Layout::kKeypad,
       {{kUndo, Chords({"Ctrl+KeyQ", "Ctrl+Shift+KeyW"})}}},
      {"an action without keys", "[keys]\nplay=\n", Layout::kKeypad, {{kPlay, {}}}},
      {"sections of other names are left alone",
       "[Other]\nwhatever=1\nstep-up=nonsense\n[keys]\nstop=Escape\n",
       Layout::kKeypad,
       {{kStop, Chords({"Escape"})}}},
      {"a swap of two layout keys",
       "[keys]\nstep-left=Numpad6\nstep-right=Numpad4\n",
       Layout::kKeypad,
       {{kStepLeft, Chords({"Numpad6"})}, {kStepRight, Chords({"Numpad4"})}}},
      {"the same key with other modifiers on two actions",
       "[keys]\nplay=KeyA\nloop=Shift+KeyA\n",
       Layout::kKeypad,
       {{kPlay, Chords({"KeyA"})}, {kLoop, Chords({"Shift+KeyA"})}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const KeysIniContents read = ReadKeysIni(c.text);
    EXPECT_EQ(read.settings.layout, c.layout);
    EXPECT_EQ(read.settings.replaced, c.replaced);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(read.problems.empty()) << read.problems.front().what;
  }
}

// Each bad line is reported with its number and its problem; the good line after it applies.
TEST(KeysIni, EachBadLineIsReportedAndTheGoodLinesApply) {
  const struct {
    const char* what;
    // May hold several lines, of which exactly one is bad; the others open a section or bind the
    // chord or action that the bad line collides with.
    const char* bad_lines;  // from line 2 on
    int line;
    const char* problem;
  } cases[] = {
      {"not name=value", "[keys]\nstep-left KeyA\n", 3,
       "「名前=値」の形ではありません: \"step-left KeyA\""},
      {"an unclosed section", "[keys\n", 2, "節の名前が ] で終わっていません"},
      {"an unknown setting", "[General]\nlayuot=laptop\n", 3, "不明な設定 \"layuot\""},
      {"an unknown layout", "[General]\nlayout=dvorak\n", 3,
       "不明な配列 \"dvorak\" (keypad か laptop です)"},
      {"an unknown action", "[keys]\nstep-lft=KeyA\n", 3, "不明な動作 \"step-lft\""},
      {"an action in upper case", "[keys]\nStep-Left=KeyA\n", 3, "不明な動作 \"Step-Left\""},
      {"an unknown key", "[keys]\nstep-left=KeyA, Key7\n", 3, "不明なキー \"Key7\""},
      {"a character for a key", "[keys]\nstep-left=a\n", 3, "不明なキー \"a\""},
      {"a modifier alone", "[keys]\nstep-left=Ctrl\n", 3, "不明なキー \"Ctrl\""},
      {"a modifier twice", "[keys]\nstep-left=Ctrl+Ctrl+KeyA\n", 3,
       "不明なキー \"Ctrl+Ctrl+KeyA\""},
      {"an unknown modifier", "[keys]\nstep-left=Meta+KeyA\n", 3, "不明なキー \"Meta+KeyA\""},
      {"a key twice in one line", "[keys]\nstep-left=KeyA, keya\n", 3, "KeyA が二度あります"},
      {"a key bound on a line above", "[keys]\nplay=Shift+KeyA\nstop=KeyB, shift+keya\n", 4,
       "Shift+KeyA は play のキーです"},
      {"an action given twice", "[keys]\nplay=KeyA\nplay=KeyB\n", 4,
       "play は 3 行目で設定済みです"},
      {"a long line quoted short",
       "[keys]\nstep-left=KeyAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA\n", 3,
       "不明なキー \"KeyAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA...\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The section is opened again after the bad lines, because a row may have left the reader in
    // [General] or at an unclosed "[keys". The redo line then proves that reading went on after
    // the problem.
    const std::string text = std::string("; keys\n") + c.bad_lines + "[keys]\nredo=F5\n";
    const KeysIniContents read = ReadKeysIni(text);
    // Asserted, since problems[0] is read next. Exactly one also means that a bad line sets off no
    // second report on the lines after it.
    ASSERT_EQ(read.problems.size(), 1u);
    EXPECT_EQ(read.problems[0], (KeysIniProblem{c.line, c.problem}));
    // No row gives a valid layout, so a misspelled setting or an unknown layout must leave the
    // default in place.
    EXPECT_EQ(read.settings.layout, Layout::kKeypad);
    EXPECT_EQ(read.settings.replaced.at(kRedo), Chords({"F5"}));
  }
}

// A line is taken whole or not at all. "Nope" spoils step-left's line, so its good KeyA is not
// kept either, and play can bind KeyA on the next line with no clash: one problem, not two.
TEST(KeysIni, ABadLineLeavesItsActionWithTheLayoutsKeys) {
  const KeysIniContents read = ReadKeysIni("[keys]\nstep-left=KeyA, Nope\nplay=KeyA\n");
  EXPECT_EQ(read.problems.size(), 1u);
  EXPECT_FALSE(read.settings.replaced.contains(kStepLeft));
  EXPECT_EQ(read.settings.replaced.at(kPlay), Chords({"KeyA"}));
}

// Undo is put in first, yet step-left is written first: replaced is a map ordered by action, and
// the writer follows it. Without replacements there is no [keys] section at all.
TEST(KeysIni, WritesTheLayoutAndTheReplacedActionsInTheirOrder) {
  KeySettings settings;
  settings.layout = Layout::kLaptop;
  EXPECT_EQ(WriteKeysIni(settings), "[General]\nlayout=laptop\n");
  settings.replaced[kUndo] = Chords({"Ctrl+Shift+Alt+KeyQ"});
  settings.replaced[kStepLeft] = Chords({"KeyA", "Numpad4"});
  // An empty list is written as "play=" and not left out; left out, play would get its layout keys
  // back on the next read.
  settings.replaced[kPlay] = {};
  EXPECT_EQ(WriteKeysIni(settings),
            "[General]\nlayout=laptop\n\n[keys]\nstep-left=KeyA, Numpad4\nplay=\n"
            "undo=Ctrl+Shift+Alt+KeyQ\n");
}

// Random settings whose replacements share no chord: written and read back, they are the same.
TEST(KeysIni, AnySettingsReadBackAsWritten) {
  // A fixed seed, so each run draws the same 500 settings and a failure can be repeated.
  std::mt19937 random(27);
  const std::span<const Action> actions = AllActions();
  const std::span<const Key> keys = AllKeys();
  for (int round = 0; round < 500; ++round) {
    KeySettings settings;
    settings.layout = random() % 2 == 0 ? Layout::kKeypad : Layout::kLaptop;
    // The chords already given out in this round, by name. The reader reports a chord that is
    // bound twice, so a repeated draw would break the round trip through no fault of the writer.
    std::set<std::string> used;
    const int replaced = static_cast<int>(random() % 6);
    for (int i = 0; i < replaced; ++i) {
      // The entry is created even if no chord follows, which brings empty lists into the test. The
      // same action may be drawn again, and then its list simply grows.
      std::vector<KeyChord>& chords = settings.replaced[actions[random() % actions.size()]];
      const int count = static_cast<int>(random() % 4);
      for (int k = 0; k < count; ++k) {
        // The lowest three bits each switch one modifier: bits ending in 101 set the first and the
        // third and leave out the second.
        const unsigned bits = random();
        const KeyChord chord{keys[random() % keys.size()],
                             {(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0}};
        if (used.insert(ChordName(chord)).second) chords.push_back(chord);
      }
    }
    const std::string text = WriteKeysIni(settings);
    // Shows the written text with a failure, which is enough to replay the read by hand.
    SCOPED_TRACE(text);
    const KeysIniContents read = ReadKeysIni(text);
    EXPECT_TRUE(read.problems.empty());
    EXPECT_EQ(read.settings, settings);
  }
}

}  // namespace
}  // namespace quillforge
