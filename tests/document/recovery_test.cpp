// The start of a run: which unsaved work is offered back, what OK and ｷｬﾝｾﾙ leave behind, and the
// problems that are shown without stopping the editor.
#include "document/recovery.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>

#include <filesystem>
#include <functional>

#include "input/key_commands.h"
#include "tests/support/press_key.h"
#include "tests/support/journal_bytes.h"
#include "tests/support/journal_state_text.h"
#include "tests/support/scripted_save_dialog.h"
#include "tests/support/temp_folder.h"

namespace quillforge {
namespace {

namespace fs = std::filesystem;
using testing::StateText;
using testing::TempFolder;

class ScriptedPrompts : public RecoveryPrompts {
 public:
  explicit ScriptedPrompts(bool restore) : restore_(restore) {}
  bool AskRestore() override {
    ++questions;
    return restore_;
  }
  void ShowError(const std::string& message) override { errors.push_back(message); }

  int questions = 0;
  std::vector<std::string> errors;

 private:
  bool restore_;
};

// One run of the editor: a chart, its document, and the start.
struct EditorRun {
  ChartDocument document;
  ScriptedPrompts prompts;

  EditorRun(const std::string& folder, bool restore) : prompts(restore) {
    StartRecovery(document, folder, prompts);
  }
  // A run that finds nothing to offer: it only starts its journal.
  explicit EditorRun(const std::string& folder) : prompts(false) {
    document.AttachJournal(ChartJournal::Create(folder, document.CurrentState()));
  }
  void Keys(std::initializer_list<Key> keys) {
    for (const Key key : keys) {
      testing::PressKey(document, key);
    }
  }
};

class RecoveryTest : public ::testing::Test {
 protected:
  std::string Folder() const { return temp_.PathOf("state/quillforge"); }
  std::set<std::string> FolderNames() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(Folder())) {
      const std::string name = entry.path().filename().string();
      if (name != ".lock") names.insert(name);
    }
    return names;
  }
  // Runs an editor that does `work` and then ends without saving (a crash, a kill or a quit all
  // leave the same journal); returns its journal's path, its last change dated `modified`.
  std::string LeaveWork(const std::function<void(EditorRun&)>& work, std::time_t modified = 0) {
    std::string path;
    {
      EditorRun run(Folder());
      work(run);
      path = run.document.journal()->path();
      final_state_ = run.document.CurrentState();
    }
    if (modified != 0) {
      const timespec times[2] = {{modified, 0}, {modified, 0}};
      utimensat(AT_FDCWD, path.c_str(), times, 0);
    }
    return path;
  }

  TempFolder temp_;
  JournalState final_state_;
};

void SomeChart(EditorRun& run) {
  run.Keys({Key::kKeypad4, Key::kKeypad8, Key::kEnter, Key::kKeypad7, Key::kEnter});
  run.Keys({Key::kKeypad6, Key::kDown, Key::kKeypadAdd, Key::kUp});
}

TEST_F(RecoveryTest, WithNothingLeftThereIsNoQuestionAndTheRunGetsAJournal) {
  EditorRun run(Folder(), true);
  EXPECT_EQ(run.prompts.questions, 0);
  EXPECT_TRUE(run.prompts.errors.empty());
  ASSERT_NE(run.document.journal(), nullptr);
  EXPECT_EQ(FolderNames(),
            std::set<std::string>{fs::path(run.document.journal()->path()).filename().string()});
}

TEST_F(RecoveryTest, OkRestoresTheChartTheMeasureItsCursorAndTheSaveFileExactly) {
  const std::string saved = temp_.PathOf("chart.txt");
  const std::string old_journal = LeaveWork([&](EditorRun& run) {
    SomeChart(run);
    testing::ScriptedSaveDialog dialog(saved);
    testing::SaveThrough(run.document, dialog);
    run.Keys({Key::kKeypad2, Key::kKeypad2, Key::kDown});
  });
  ASSERT_EQ(final_state_.chart.chart_lines.size(), 3u);

  EditorRun run(Folder(), true);
  EXPECT_EQ(run.prompts.questions, 1);
  EXPECT_TRUE(run.prompts.errors.empty());
  EXPECT_EQ(StateText(run.document.CurrentState()), StateText(final_state_));
  EXPECT_EQ(run.document.file_path(), saved);
  // The work lives on in this run's journal, still unsaved; the old journal is gone.
  EXPECT_FALSE(fs::exists(old_journal));
  EXPECT_TRUE(run.document.journal()->state().HoldsUnsavedWork());
  JournalState unsaved = final_state_;
  unsaved.unsaved = true;
  EXPECT_EQ(StateText(run.document.journal()->state()), StateText(unsaved));
}

TEST_F(RecoveryTest, RestoredWorkIsOfferedAgainWhenThatRunEndsUnsavedToo) {
  LeaveWork(SomeChart);
  { EditorRun second(Folder(), true); }
  EditorRun third(Folder(), true);
  EXPECT_EQ(third.prompts.questions, 1);
  EXPECT_EQ(StateText(third.document.CurrentState()), StateText(final_state_));
}

TEST_F(RecoveryTest, CancelKeepsTheChartAsAFileNamedByItsTimeAndStartsEmpty) {
  const std::time_t when = 1'767'225'600;  // 2026-01-01 00:00:00 UTC
  LeaveWork(SomeChart, when);
  std::tm local{};
  localtime_r(&when, &local);
  char name[32];
  std::strftime(name, sizeof name, "%Y-%m-%d_%H-%M-%S.txt", &local);

  EditorRun run(Folder(), false);
  EXPECT_EQ(run.prompts.questions, 1);
  EXPECT_TRUE(run.prompts.errors.empty());
  EXPECT_FALSE(run.document.HoldsWork());
  // What the save would have written: the lines and the measure in progress.
  ChartLines lines = final_state_.chart.chart_lines;
  AddMeasureLine(final_state_.chart.measure, lines);
  EXPECT_EQ(TempFolder::Read(Folder() + "/" + name), ChartFileText(lines));
  EXPECT_EQ(
      FolderNames(),
      (std::set<std::string>{name, fs::path(run.document.journal()->path()).filename().string()}));
}

TEST_F(RecoveryTest, OfTheOrphansTheNewestIsOfferedAndTheOthersStay) {
  const std::string oldest =
      LeaveWork([](EditorRun& run) { run.Keys({Key::kKeypad4}); }, 1'000'000);
  const std::string newest =
      LeaveWork([](EditorRun& run) { run.Keys({Key::kKeypad6}); }, 3'000'000);
  const std::string middle =
      LeaveWork([](EditorRun& run) { run.Keys({Key::kKeypad8}); }, 2'000'000);
  {
    EditorRun run(Folder(), true);
    EXPECT_EQ(run.prompts.questions, 1);
    EXPECT_EQ(run.document.chart().measure.step(1), kRight);
    EXPECT_FALSE(fs::exists(newest));
    EXPECT_TRUE(fs::exists(oldest));
    EXPECT_TRUE(fs::exists(middle));
    run.document.New();  // this run ends with nothing unsaved
  }
  EditorRun next(Folder(), true);
  EXPECT_EQ(next.document.chart().measure.step(1), kUp);
}

TEST_F(RecoveryTest, JournalsWithNothingUnsavedGoWithoutAQuestion) {
  const std::string saved_path = temp_.PathOf("saved.txt");
  // Killed after a save: the journal is still there, but clean.
  std::string clean;
  {
    ChartDocument document;
    document.AttachJournal(ChartJournal::Create(Folder(), document.CurrentState()));
    testing::PressKey(document, Key::kKeypad8);
    testing::ScriptedSaveDialog dialog(saved_path);
    testing::SaveThrough(document, dialog);
    clean = document.journal()->path();
    // Copied aside before the journal's end removes it, as a kill would have left it.
    fs::copy_file(clean, clean + ".copy");
  }
  fs::rename(clean + ".copy", clean);
  // Unsaved changes that came back to nothing: an arrow placed and taken away.
  const std::string emptied = LeaveWork([](EditorRun& run) {
    run.Keys({Key::kKeypad8, Key::kUp, Key::kKeypad5});
  });
  ASSERT_TRUE(fs::exists(clean));

  EditorRun run(Folder(), true);
  EXPECT_EQ(run.prompts.questions, 0);
  EXPECT_FALSE(fs::exists(clean));
  EXPECT_FALSE(fs::exists(emptied));
}

// Set aside under its own name for the editor that can read it, and named once: the next start
// does not see it again.
TEST_F(RecoveryTest, AJournalOfANewerFormatIsSetAsideAndNamedInAnErrorBoxOnce) {
  LeaveWork(SomeChart, 1'000'000);
  const std::string path = Folder() + "/journal-newer.journal";
  TempFolder::Write(path, testing::JournalHeaderOfVersion(kJournalVersion + 1));
  const timespec times[2] = {{2'000'000, 0}, {2'000'000, 0}};
  utimensat(AT_FDCWD, path.c_str(), times, 0);

  EditorRun run(Folder(), true);
  ASSERT_EQ(run.prompts.errors.size(), 1u);
  EXPECT_NE(run.prompts.errors[0].find(path), std::string::npos);
  EXPECT_NE(run.prompts.errors[0].find("新しい版"), std::string::npos);
  EXPECT_NE(run.prompts.errors[0].find(path + ".newer という名前で残しました"), std::string::npos);
  EXPECT_FALSE(fs::exists(path));
  EXPECT_EQ(TempFolder::Read(path + ".newer"),
            testing::JournalHeaderOfVersion(kJournalVersion + 1));
  // The older work that this editor can read is still offered.
  EXPECT_EQ(run.prompts.questions, 1);
  EXPECT_EQ(StateText(run.document.CurrentState()), StateText(final_state_));

  EditorRun next(Folder(), true);
  EXPECT_TRUE(next.prompts.errors.empty());
}

TEST_F(RecoveryTest, DamageInTheMiddleRestoresWhatCameBeforeItAndSaysSo) {
  JournalState before_damage;
  const std::string path = LeaveWork([&](EditorRun& run) {
    run.Keys({Key::kKeypad4, Key::kEnter});
    before_damage = run.document.CurrentState();
    run.Keys({Key::kKeypad8, Key::kKeypad8, Key::kEnter});
  });
  // Records: the start, keypad 4, Enter, then the damaged one (the first keypad 8) and more.
  std::string bytes = TempFolder::Read(path);
  const std::vector<std::size_t> starts = testing::RecordStarts(bytes);
  ASSERT_EQ(starts.size(), 6u);
  bytes[starts[3] + 6] = static_cast<char>(bytes[starts[3] + 6] ^ 0x40);
  TempFolder::Write(path, bytes);

  EditorRun run(Folder(), true);
  EXPECT_EQ(run.prompts.questions, 1);
  before_damage.unsaved = true;
  EXPECT_EQ(StateText(run.document.journal()->state()), StateText(before_damage));
  ASSERT_EQ(run.prompts.errors.size(), 1u);
  EXPECT_EQ(
      run.prompts.errors[0],
      "復元用の記録 " + path + ".damaged は途中が壊れていたので, 壊れた所より前までを復元しました");
  EXPECT_TRUE(fs::exists(path + ".damaged"));
  EXPECT_FALSE(fs::exists(path));
}

TEST_F(RecoveryTest, AFolderThatCannotBeWrittenIsSaidOnceAndEditingGoesOn) {
  TempFolder::Write(temp_.PathOf("state"), "a file where the folder should be");
  EditorRun run(Folder(), true);
  EXPECT_EQ(run.prompts.questions, 0);
  ASSERT_EQ(run.prompts.errors.size(), 1u);
  EXPECT_NE(run.prompts.errors[0].find("に書き込めません"), std::string::npos);
  EXPECT_EQ(run.document.journal(), nullptr);
  run.Keys({Key::kKeypad8, Key::kEnter});
  EXPECT_EQ(run.document.chart().chart_lines.size(), 1u);
  EXPECT_FALSE(run.document.TakeJournalFailure().has_value());
}

// Another process holding the folder's lock for ever (`flock .lock sleep 600`) costs the start
// two seconds: no question then, but a journal of its own and a message that says why.
TEST_F(RecoveryTest, AFolderLockHeldElsewhereDelaysTheStartOnlyBriefly) {
  LeaveWork(SomeChart);
  const int held = open((Folder() + "/.lock").c_str(), O_RDWR | O_CREAT, 0600);
  ASSERT_EQ(flock(held, LOCK_EX), 0);
  const auto started = std::chrono::steady_clock::now();
  EditorRun run(Folder(), true);
  EXPECT_LT(std::chrono::steady_clock::now() - started, kFolderLockWait + std::chrono::seconds(1));
  close(held);
  EXPECT_EQ(run.prompts.questions, 0);
  ASSERT_EQ(run.prompts.errors.size(), 1u);
  EXPECT_NE(run.prompts.errors[0].find("次に起動したときに探します"), std::string::npos);
  ASSERT_NE(run.document.journal(), nullptr);
  // The work left is still there for the next start.
  EditorRun next(Folder(), true);
  EXPECT_EQ(next.prompts.questions, 1);
}

TEST_F(RecoveryTest, ARunningEditorsWorkIsNotOffered) {
  EditorRun running(Folder(), true);
  running.Keys({Key::kKeypad8, Key::kEnter});
  EditorRun second(Folder(), true);
  EXPECT_EQ(second.prompts.questions, 0);
  EXPECT_NE(running.document.journal()->path(), second.document.journal()->path());
}

}  // namespace
}  // namespace quillforge
