// Unsaved work on the real X server: a killed editor's chart comes back on OK, is kept as a file
// on ｷｬﾝｾﾙ; a clean quit asks nothing next time; Alt+F4 under a window manager ends the editor
// without a question and its work comes back.
#include <filesystem>

#include "tests/e2e/e2e_fixture.h"

namespace quillforge::e2e {
namespace {

namespace fs = std::filesystem;

// Keypad 4 and 8, Enter, then keypad 7 and + on the next measure: the cursor ends on row 5.
const std::vector<std::string> kTyping = {"KP_Left", "KP_Up", "Return", "KP_Home", "KP_Add"};
constexpr int kCursorRowAfterTyping = 5;
// What "save" writes for that chart: the committed line and the measure in progress.
const std::string kChartFile = "#001:14000000\r\n#002:59000000\r\n";

class RecoveryTest : public EditorTest {
 protected:
  fs::path JournalFolder() const { return state_home_ / "quillforge"; }
  std::vector<std::string> FilesEndingIn(const std::string& suffix) const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(JournalFolder())) {
      const std::string name = entry.path().filename().string();
      if (name.size() > suffix.size() && name.ends_with(suffix)) names.push_back(name);
    }
    return names;
  }
};

TEST_F(RecoveryTest, AKilledEditorsChartComesBackOnOkAsItWasOnTheScreen) {
  editor_->Keys(kTyping);
  const QImage before = editor_->Grab();
  editor_->process().Kill();

  editor_ = StartEditor(StartAnswer::kOk, kCursorRowAfterTyping);
  EXPECT_EQ(editor_->Grab(), before);
  // And the save writes what it would have written without the kill.
  SaveAs("chart.txt");
  EXPECT_EQ(Read(PathOf("chart.txt")), kChartFile);
}

TEST_F(RecoveryTest, CancelKeepsTheChartAsAFileBesideTheJournalsAndStartsEmpty) {
  const QImage empty = editor_->Grab();
  editor_->Keys(kTyping);
  editor_->process().Kill();

  editor_ = StartEditor(StartAnswer::kCancel);
  EXPECT_EQ(editor_->Grab(), empty);
  const std::vector<std::string> kept = FilesEndingIn(".txt");
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(Read((JournalFolder() / kept[0]).string()), kChartFile);

  // Asked once: the next start finds nothing to offer.
  editor_->process().Kill();
  editor_ = StartEditor();
}

TEST_F(RecoveryTest, AQuitAfterASaveAsksNothingAtTheNextStart) {
  editor_->Keys(kTyping);
  SaveAs("saved.txt");
  editor_->Click(layout::kSaveButton.x_low + 10, layout::kStepGrid.y_high - 10, 3);
  ASSERT_FALSE(editor_->WaitForDialog("警告").empty());
  editor_->Keys({"Return"});
  ASSERT_EQ(editor_->process().WaitForExit(std::chrono::seconds(5)), 0);
  EXPECT_TRUE(FilesEndingIn(".journal").empty());

  editor_ = StartEditor();  // fails unless the main window comes without a question
  EXPECT_EQ(FilesEndingIn(".journal").size(), 1u);
}

class RecoveryUnderAWindowManagerTest : public RecoveryTest {
 protected:
  static void SetUpTestSuite() { StartDisplay(true); }
};

TEST_F(RecoveryUnderAWindowManagerTest, AltF4EndsWithoutAQuestionAndTheWorkComesBack) {
  editor_->Keys(kTyping);
  const QImage before = editor_->Grab();
  editor_->Keys({"alt+F4"});
  ASSERT_EQ(editor_->process().WaitForExit(std::chrono::seconds(5)), 0)
      << "the editor did not end by itself";

  editor_ = StartEditor(StartAnswer::kOk, kCursorRowAfterTyping);
  EXPECT_EQ(editor_->Grab(), before);
  SaveAs("chart.txt");
  EXPECT_EQ(Read(PathOf("chart.txt")), kChartFile);
}

}  // namespace
}  // namespace quillforge::e2e
