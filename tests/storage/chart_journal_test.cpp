// The journal's writer on a real file system: records reach the file at once, compaction keeps
// the restored state, two editors keep apart, and a journal that cannot be written fails once.
#include "storage/chart_journal.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <span>

#include "tests/support/file_size_limit.h"
#include "tests/support/journal_state_text.h"
#include "tests/support/temp_folder.h"

namespace quillforge {
namespace {

namespace fs = std::filesystem;
using testing::StateText;

// Drives ChartJournal through the changes an editor makes and compares two views of the result:
// the state the journal object holds, and the state ReadBack restores from the bytes on disk.
// Enter and Backspace change a test's own Chart and record the same change, so the chart serves as
// a third, independent view. Later tests cover what happens around an editor's end: removal,
// locks, the claiming of journals left by a killed process, and write failures.
class ChartJournalTest : public ::testing::Test {
 protected:
  // Two levels below the temporary folder, neither made by the tests, so Create has to make both.
  std::string Folder() const { return temp_.PathOf("state/quillforge"); }
  static JournalReading ReadBack(const std::string& path) {
    return ReadJournal(testing::TempFolder::Read(path), path);
  }
  std::set<std::string> JournalFolderNames() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(Folder())) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }

  testing::TempFolder temp_;
};

// An hour is longer than the tests run, so a sync happens only where a test calls Sync().
JournalOptions NeverSyncing() {
  JournalOptions options;
  options.sync_delay = std::chrono::hours(1);
  return options;
}

// Entered as measure 1, these two steps give the line "#001:1c000000" that several tests expect.
MeasureBuffer WithArrows() {
  MeasureBuffer measure;
  measure.PutStep(kLeft, false);
  measure.PutStep(kUp + kRight, true);
  return measure;
}

// Enter as the document records it: the measure's line appended, the next, empty measure begun.
void Enter(Chart& chart, ChartJournal& journal) {
  // The line is built from the current measure, so this must come before the measure is replaced.
  AddMeasureLine(chart.measure, chart.chart_lines);
  chart.measure = MeasureBuffer{.measure_no = chart.measure.measure_no + 1};
  // The change reads as position, lines taken, lines added: the first Enter records position 0,
  // none taken, one added. The span points into chart_lines, so the vector must not change before
  // the call returns.
  journal.RecordChange({chart.chart_lines.size() - 1, 0, std::span(&chart.chart_lines.back(), 1)},
                       &chart.measure, /*unsaved=*/true);
}

// Backspace as the document records it: the last line taken back (every line on measure 1).
void Backspace(Chart& chart, ChartJournal& journal) {
  // Three lines on measure 4 give kept 2, taken 1 and measure 3. The test for an empty chart also
  // keeps size() - 1 from wrapping around.
  const std::size_t kept =
      chart.measure.measure_no == 1 || chart.chart_lines.empty() ? 0 : chart.chart_lines.size() - 1;
  const std::size_t taken = chart.chart_lines.size() - kept;
  chart.chart_lines.resize(kept);
  chart.measure = MeasureBuffer{.measure_no = std::max(1, chart.measure.measure_no - 1)};
  journal.RecordChange({kept, taken, {}}, &chart.measure, /*unsaved=*/true);
}

TEST_F(ChartJournalTest, EveryChangeIsInTheFileAtOnceWithoutWaitingForASync) {
  const auto journal = ChartJournal::Create(Folder(), JournalState{}, NeverSyncing());
  EXPECT_EQ(fs::status(Folder()).permissions(), fs::perms::owner_all);
  EXPECT_EQ(fs::status(journal->path()).permissions(),
            fs::perms::owner_read | fs::perms::owner_write);

  Chart chart{WithArrows(), {}};
  journal->RecordMeasure(chart.measure);
  // Checked after the first record already, so a record held back until the next one would show.
  EXPECT_EQ(StateText(ReadBack(journal->path()).state), StateText(journal->state()));
  Enter(chart, *journal);
  journal->RecordSaveFile("/charts/a.txt");
  const JournalReading reading = ReadBack(journal->path());
  EXPECT_EQ(StateText(reading.state), StateText(journal->state()));
  EXPECT_EQ(reading.state.chart.chart_lines, ChartLines{"#001:1c000000"});
  // RecordSaveFile only names the file; without a RecordSaved the entered line still counts as
  // unsaved.
  EXPECT_TRUE(reading.state.HoldsUnsavedWork());
  EXPECT_FALSE(reading.torn || reading.damaged);
}

// The size of a journal holding nothing but its header and one snapshot, the measure for the size
// bound in the compaction test.
std::size_t SnapshotSize(const JournalState& state) {
  std::string bytes;
  AppendJournalHeader(bytes);
  AppendSnapshotRecord(bytes, state);
  return bytes.size();
}

TEST_F(ChartJournalTest, CompactionKeepsTheRestoredStateIdenticalAndTheJournalSmall) {
  constexpr std::uint64_t kCompactAt = 2048;
  constexpr int kStepsBetweenSyncs = 25;
  JournalOptions options = NeverSyncing();  // the compacted file takes over at each Sync()
  options.compact_at = kCompactAt;
  const auto journal = ChartJournal::Create(Folder(), JournalState{}, options);
  const std::string compacted = journal->path() + ".compact";

  // The same changes made to a chart of our own, as the window makes them.
  Chart chart;
  std::string save_file;
  // A fixed seed, so that a failing step number comes up again when the same build is rerun.
  std::mt19937 random(11);
  std::size_t largest_snapshot = 0;
  int compactions = 0;
  for (int step = 0; step < 3000; ++step) {
    // Of 100 values, 70 put a step, 18 enter a measure, 8 take one back, 3 save and 1 starts a new
    // chart. Steps and entries prevail, so the journal keeps growing into compaction.
    const int choice = static_cast<int>(random() % 100);
    if (choice < 70) {
      chart.measure.PutStep(static_cast<StepMask>(1 << (random() % 4)), random() % 2 == 0);
      journal->RecordMeasure(chart.measure);
    } else if (choice < 88) {
      Enter(chart, *journal);
    } else if (choice < 96) {
      Backspace(chart, *journal);
    } else if (choice < 99) {
      save_file = "/charts/" + std::to_string(step) + ".txt";
      journal->RecordSaveFile(save_file);
      journal->RecordSaved(save_file);
    } else {
      // save_file is left alone on purpose: the comparison below expects the journal to keep the
      // name after a new chart too.
      chart = Chart{};
      journal->RecordNew();
    }
    largest_snapshot = std::max(largest_snapshot, SnapshotSize(journal->state()));

    // Until the sync, later records go to the compacted file and the journal stays whole.
    const bool compacting = fs::exists(compacted);
    const JournalReading reading = ReadBack(compacting ? compacted : journal->path());
    ASSERT_EQ(StateText(reading.state), StateText(journal->state())) << "step " << step;
    ASSERT_EQ(journal->state().chart.chart_lines, chart.chart_lines);
    ASSERT_EQ(testing::MeasureText(journal->state().chart.measure),
              testing::MeasureText(chart.measure));
    ASSERT_EQ(journal->state().save_file, save_file);

    // True at steps 24, 49, 74 and so on, 120 times in all.
    if (step % kStepsBetweenSyncs == kStepsBetweenSyncs - 1) {
      journal->Sync();
      if (compacting) ++compactions;
      EXPECT_FALSE(fs::exists(compacted));
      EXPECT_EQ(StateText(ReadBack(journal->path()).state), StateText(journal->state()));
      // The last term allows 64 bytes for each step since the last sync, 1600 in all. While
      // snapshots stay at or below 1024 bytes the bound is 2048 + 1600 = 3648; a largest snapshot
      // of 1500 raises it to 4600.
      EXPECT_LE(
          fs::file_size(journal->path()),
          std::max<std::uint64_t>(kCompactAt, 2 * largest_snapshot) + 64 * kStepsBetweenSyncs);
    }
  }
  // Without this the test could pass with compaction never having run.
  EXPECT_GT(compactions, 3);
}

TEST_F(ChartJournalTest, AnEndWithoutUnsavedWorkRemovesTheJournalAndAnEndWithItKeepsIt) {
  // Declared outside the block because the journals end with it, and their files are examined
  // afterwards.
  std::string clean_path, unsaved_path;
  {
    const auto clean = ChartJournal::Create(Folder(), JournalState{});
    Chart chart{WithArrows(), {}};
    clean->RecordMeasure(chart.measure);
    Enter(chart, *clean);
    clean->RecordSaveFile("/charts/a.txt");
    clean->RecordSaved("/charts/a.txt");
    clean_path = clean->path();

    const auto unsaved = ChartJournal::Create(Folder(), JournalState{});
    unsaved->RecordMeasure(WithArrows());
    unsaved_path = unsaved->path();
  }
  EXPECT_FALSE(fs::exists(clean_path));
  ASSERT_TRUE(fs::exists(unsaved_path));
  EXPECT_TRUE(ReadBack(unsaved_path).state.HoldsUnsavedWork());
  // Unlocked: no editor holds it any more.
  const int fd = open(unsaved_path.c_str(), O_RDONLY);
  // LOCK_NB makes flock fail at once instead of waiting, so 0 proves that no other open file holds
  // a lock.
  EXPECT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
  close(fd);
}

// Another editor: a child process with a journal of its own that waits to be killed.
class OtherEditor {
 public:
  // The child sends its path only after its records are made, so once the parent's read returns a
  // path, the journal already holds a line of unsaved work.
  explicit OtherEditor(const std::string& folder) {
    int ready[2];
    if (pipe(ready) != 0) std::abort();
    pid_ = fork();
    if (pid_ == 0) {
      close(ready[0]);
      const auto journal = ChartJournal::Create(folder, JournalState{});
      Chart chart{WithArrows(), {}};
      journal->RecordMeasure(chart.measure);
      Enter(chart, *journal);
      const std::string path = journal->path();
      [[maybe_unused]] const ssize_t sent = write(ready[1], path.c_str(), path.size());
      close(ready[1]);
      // The child must never return into the test runner; it keeps its journal open until it is
      // killed.
      for (;;) pause();
    }
    // With the parent's own write end closed, read sees the end of the pipe if the child dies
    // early. The path is then empty, which the test asserts against.
    close(ready[1]);
    char path[4096] = {};
    [[maybe_unused]] const ssize_t got = read(ready[0], path, sizeof path - 1);
    close(ready[0]);
    path_ = path;
  }
  ~OtherEditor() { Kill(); }
  void Kill() {
    if (pid_ <= 0) return;
    // SIGKILL runs no destructors, so the journal stays behind as after a crash. Once waitpid
    // returns, the child's locks are gone too.
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
  const std::string& path() const { return path_; }

 private:
  pid_t pid_ = -1;
  std::string path_;
};

TEST_F(ChartJournalTest, TwoEditorsAtOnceKeepTheirJournalsApart) {
  OtherEditor other(Folder());
  ASSERT_FALSE(other.path().empty());
  // The other editor is alive and holds its journal, so there is nothing to claim yet.
  EXPECT_TRUE(ClaimOrphanJournals(Folder()).orphans.empty());

  const auto ours = ChartJournal::Create(Folder(), JournalState{});
  ours->RecordMeasure(WithArrows());
  EXPECT_NE(ours->path(), other.path());
  EXPECT_TRUE(ClaimOrphanJournals(Folder()).orphans.empty());

  other.Kill();
  // The vector lives to the end of the test, and with it the claim that the last check depends on.
  const std::vector<OrphanJournal> orphans = ClaimOrphanJournals(Folder()).orphans;
  ASSERT_EQ(orphans.size(), 1u);
  EXPECT_EQ(orphans[0].file.path(), other.path());
  const JournalReading reading = ReadJournal(orphans[0].file.ReadAll(), other.path());
  EXPECT_EQ(reading.state.chart.chart_lines, ChartLines{"#001:1c000000"});
  EXPECT_TRUE(reading.state.HoldsUnsavedWork());
  // Claimed: a third editor starting now does not see it either.
  EXPECT_TRUE(ClaimOrphanJournals(Folder()).orphans.empty());
}

using testing::FileSizeLimit;

TEST_F(ChartJournalTest, AJournalThatCannotBeWrittenSaysSoOnceAndTheStateGoesOn) {
  const auto journal = ChartJournal::Create(Folder(), JournalState{});
  journal->RecordMeasure(WithArrows());
  // A copy, taken while everything recorded has still reached the file; the file must restore to
  // exactly this at the end.
  const JournalState before = journal->state();
  Chart chart{WithArrows(), {}};
  {
    // Leaves room for 20 more bytes, too few for the record of the first Enter, so all five
    // entries run into the failure.
    FileSizeLimit limit(fs::file_size(journal->path()) + 20);
    for (int i = 0; i < 5; ++i) Enter(chart, *journal);
  }
  const std::optional<std::string> failure = journal->TakeFailure();
  ASSERT_TRUE(failure.has_value());
  EXPECT_EQ(*failure, "復元用の記録 " + journal->path() +
                          " に書き込めません (ﾌｧｲﾙが大きすぎます).\n編集はこのまま続けられますが, "
                          "異常終了したときは保存していない脚譜を復元できません");
  // Taking the failure clears it, and the later failed entries have not queued another.
  EXPECT_FALSE(journal->TakeFailure().has_value());

  // The limit is lifted by now, yet the journal stays given up: the state in memory follows the
  // new chart, while the file keeps the old one.
  journal->RecordNew();
  EXPECT_FALSE(journal->TakeFailure().has_value());
  EXPECT_TRUE(journal->state().chart.chart_lines.empty());
  // What reached the file is a clean journal up to the first record that did not fit.
  const JournalReading reading = ReadBack(journal->path());
  EXPECT_FALSE(reading.torn || reading.damaged);
  // Equal to the state before the first Enter, so neither part of that record nor the later
  // RecordNew is in the file.
  EXPECT_EQ(StateText(reading.state), StateText(before));
}

// A file where the folder should be is named as what it is, not as a missing folder.
TEST_F(ChartJournalTest, AFolderThatCannotBeMadeFailsWithTheUsersMessage) {
  // A plain file takes the place of the parent folder, so "quillforge" cannot be made below it,
  // not even by root.
  testing::TempFolder::Write(temp_.PathOf("file"), "x");
  const std::string folder = temp_.PathOf("file/quillforge");
  try {
    ChartJournal::Create(folder, JournalState{});
    ADD_FAILURE() << "a journal was created under a file";
  } catch (const JournalError& error) {
    // No journal has a name yet at this point, so the message gives the folder instead of a
    // journal path.
    EXPECT_EQ(std::string(error.what()),
              "復元用の記録 " + folder +
                  " に書き込めません (ﾌｫﾙﾀﾞの代わりにﾌｧｲﾙがあります).\n"
                  "編集はこのまま続けられますが, "
                  "異常終了したときは保存していない脚譜を復元できません");
  }
}

}  // namespace
}  // namespace quillforge
