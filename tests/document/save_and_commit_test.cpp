// Enter, Backspace, "new" and the save through the document at their edges: the largest measure
// number, a Backspace after a save, the credits mode, the bytes written, and a failed save.
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "document/chart_document.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/press_key.h"
#include "tests/support/scripted_save_dialog.h"
#include "tests/support/temp_folder.h"

namespace quillforge {
namespace {

using testing::PressKey;
using testing::ScriptedSaveDialog;
using testing::TempFolder;

// Drives one document through key presses and through SaveThrough with a scripted dialog answer,
// then checks its lines, the measure in progress and the files written. Enter and the save both
// add the measure in progress as a line, but Enter then moves on to the next number while the save
// leaves the measure as it is. Two lines can therefore carry the same number. Each test gets a new
// fixture, so it starts with a new document and a folder of its own.
class SaveAndCommitTest : public ::testing::Test {
 protected:
  const ChartLines& lines() const { return document_.chart().chart_lines; }

  TempFolder temp_;
  ChartDocument document_;
};

TEST_F(SaveAndCommitTest, EnterAtTheLargestMeasureNumberKeepsIt) {
  constexpr std::int32_t kLargest = std::numeric_limits<std::int32_t>::max();
  // The line given becomes the measure in progress, not a kept line, so the list starts empty and
  // the two Enters account for both lines expected. One more than 2147483647 would overflow
  // std::int32_t.
  document_.ReplaceChart({"#2147483647:0000"}, "");
  PressKey(document_, Key::kEnter);
  PressKey(document_, Key::kEnter);
  EXPECT_EQ(document_.chart().measure.measure_no, kLargest);
  EXPECT_EQ(lines(), (ChartLines{"#2147483647:0000", "#2147483647:0000"}));
}

TEST_F(SaveAndCommitTest, BackspaceAfterASaveTakesBackTheSavedLineNotTheCommittedOne) {
  PressKey(document_, Key::kKeypad8);
  PressKey(document_, Key::kEnter);
  ScriptedSaveDialog cancel(std::nullopt);
  testing::SaveThrough(document_, cancel);
  EXPECT_EQ(lines(), (ChartLines{"#001:4000", "#002:0000"}));
  // Removes only the line the save added and takes the number from 2 back to 1. The committed
  // #001:4000 stays, so the next Enter adds a second line numbered 1.
  PressKey(document_, Key::kBackspace);
  EXPECT_EQ(lines(), ChartLines{"#001:4000"});
  EXPECT_EQ(document_.chart().measure.measure_no, 1);
  PressKey(document_, Key::kEnter);
  EXPECT_EQ(lines(), (ChartLines{"#001:4000", "#001:0000"}));
}

TEST_F(SaveAndCommitTest, NewEmptiesEverything) {
  PressKey(document_, Key::kEnter);
  PressKey(document_, Key::kEnter);
  PressKey(document_, Key::kKeypad6);
  document_.New();
  EXPECT_TRUE(lines().empty());
  EXPECT_EQ(document_.chart().measure.measure_no, 1);
  EXPECT_EQ(document_.chart().measure.cursor_row, 1);
  EXPECT_EQ(document_.chart().measure.step(1), kNoArrow);
}

TEST_F(SaveAndCommitTest, SaveAppendsTheMeasureInProgressAndWritesEveryLineWithCrLf) {
  for (int i = 0; i < 3; ++i) PressKey(document_, Key::kEnter);
  const std::string path = temp_.PathOf("chart.txt");
  ScriptedSaveDialog dialog(path);
  testing::SaveThrough(document_, dialog);
  EXPECT_EQ(TempFolder::Read(path), "#001:0000\r\n#002:0000\r\n#003:0000\r\n#004:0000\r\n");
  EXPECT_EQ(document_.chart().measure.measure_no, 4);

  // A second save without an edit writes the same line twice.
  testing::SaveThrough(document_, dialog);
  EXPECT_EQ(lines().back(), lines()[lines().size() - 2]);
  // A line is 9 characters plus CR LF, 11 bytes, so five lines make 55. A second save that added
  // to the file instead of replacing it would leave 44 + 55 = 99.
  EXPECT_EQ(TempFolder::Read(path).size(), 5 * 11u);
}

// The appended line is a change of its own: it stays whatever the dialog or the write does, and
// the measure in progress stays as it was.
TEST_F(SaveAndCommitTest, SaveKeepsTheAppendedLineWhenCancelledOrFailing) {
  const struct {
    const char* what;
    std::optional<std::string> answer;
    std::function<void(ChartDocument&, ScriptedSaveDialog&)> save;
  } cases[] = {
      {"cancelled", std::nullopt,
       [](ChartDocument& document, ScriptedSaveDialog& dialog) { testing::SaveThrough(document, dialog); }},
      {"a file that cannot be created", temp_.PathOf("missing/chart.txt"),
       [](ChartDocument& document, ScriptedSaveDialog& dialog) {
         EXPECT_THROW(testing::SaveThrough(document, dialog), FileCreateError);
       }},
      {"a full disk", temp_.PathOf("full.txt"),
       [](ChartDocument& document, ScriptedSaveDialog& dialog) {
         // Held in a named object so that it lives until the save below has run; an unnamed
         // temporary would be destroyed before it.
         const testing::FileSizeLimit limit(4);  // below any chart line
         EXPECT_THROW(testing::SaveThrough(document, dialog), StreamWriteError);
       }},
  };
  PressKey(document_, Key::kKeypad4, {.ctrl = true});
  // The cases share one document, so the lines pile up: 0, 1, then 2 before each save. That is why
  // the count is taken afresh for each case.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::size_t before = lines().size();
    ScriptedSaveDialog dialog(c.answer);
    c.save(document_, dialog);
    EXPECT_EQ(dialog.runs, 1);
    EXPECT_EQ(lines().size(), before + 1);
    EXPECT_EQ(lines().back(), "#001:1000");
    EXPECT_EQ(document_.chart().measure.measure_no, 1);
    EXPECT_EQ(document_.chart().measure.step(1), kLeft);
    EXPECT_EQ(document_.chart().measure.cursor_row, 2);
    EXPECT_TRUE(document_.unsaved());
  }
  // Neither failed write leaves a file behind, not even a partial one, and the missing folder is
  // not created.
  EXPECT_EQ(temp_.Names(), std::set<std::string>{});
}

}  // namespace
}  // namespace quillforge
