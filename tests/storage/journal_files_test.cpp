// The journal folder: where it is, locked journals, orphans newest first, what a compaction left
// behind, and the names of kept charts.
#include "storage/journal_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

#include <filesystem>
#include <optional>

#include "storage/chart_journal.h"
#include "storage/journal_record.h"
#include "tests/support/scoped_environment.h"
#include "tests/support/temp_folder.h"

namespace quillforge {
namespace {

namespace fs = std::filesystem;
using testing::ScopedEnvironment;
using testing::TempFolder;

// Builds journal folders in the states that editors can leave them in, claims the orphans and
// checks which journals come back, in what order, with which messages and under which file names.
// A lock on the open journal tells a running editor's file from an orphan, so the tests leave
// journals unlocked or hold a lock through a second open of the same file. The claim also tidies:
// it finishes or drops a compaction and renames what it can't read, so several tests look at the
// folder again or claim a second time.
TEST(JournalFolderTest, FollowsXdgStateHomeAndFallsBackToTheHomeFolder) {
  const ScopedEnvironment home("HOME", "/home/someone");
  const struct {
    // Null leaves the variable unset. An empty or relative value counts as unset too, and the
    // folder under HOME is used.
    const char* state_home;
    const char* folder;
  } cases[] = {
      {"/var/state", "/var/state/quillforge"},
      {"/var/state/", "/var/state/quillforge"},
      {nullptr, "/home/someone/.local/state/quillforge"},
      {"", "/home/someone/.local/state/quillforge"},
      {"relative/state", "/home/someone/.local/state/quillforge"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.state_home ? c.state_home : "(unset)");
    const ScopedEnvironment state_home("XDG_STATE_HOME", c.state_home);
    EXPECT_EQ(DefaultJournalFolder(), c.folder);
  }
}

class JournalFilesTest : public ::testing::Test {
 protected:
  // Only a path: LeaveJournal or the test itself creates the folder, so a test can also start
  // without one.
  std::string Folder() const { return temp_.PathOf("quillforge"); }
  std::string JournalPath(const std::string& name) const { return Folder() + "/" + name; }

  // A journal as a killed editor leaves it: a snapshot of `state`, unlocked.
  void LeaveJournal(const std::string& name, const JournalState& state, std::time_t modified = 0) {
    fs::create_directories(Folder());
    std::string bytes;
    AppendJournalHeader(bytes);
    AppendSnapshotRecord(bytes, state);
    TempFolder::Write(JournalPath(name), bytes);
    if (modified != 0) {
      // utimensat takes the access time first and the modification time second; both get the same
      // value.
      const timespec times[2] = {{modified, 0}, {modified, 0}};
      utimensat(AT_FDCWD, JournalPath(name).c_str(), times, 0);
    }
  }
  // Marks the state as unsaved, as a journal has it when its editor died with changes not yet in
  // the chart file. The one line tells the journals apart.
  static JournalState Unsaved(const std::string& line) {
    JournalState state;
    state.chart.chart_lines = {line};
    state.unsaved = true;
    return state;
  }
  static std::vector<std::string> Paths(const std::vector<OrphanJournal>& orphans) {
    std::vector<std::string> paths;
    for (const OrphanJournal& orphan : orphans) paths.push_back(orphan.file.path());
    return paths;
  }

  TempFolder temp_;
};

TEST_F(JournalFilesTest, ANewJournalIsLockedInAPrivateFolderMadeForIt) {
  // `file` has to live to the end of the test, since its lock is what the checks below run into.
  const LockedJournalFile file = CreateJournalFile(temp_.PathOf("a/b/quillforge"));
  // The parents made on the way are private as well, not just the last folder.
  EXPECT_EQ(fs::status(temp_.PathOf("a")).permissions(), fs::perms::owner_all);
  EXPECT_EQ(fs::status(temp_.PathOf("a/b/quillforge")).permissions(), fs::perms::owner_all);
  EXPECT_EQ(fs::path(file.path()).parent_path(), temp_.PathOf("a/b/quillforge"));
  // flock belongs to the open file description, so a second open conflicts with the first even
  // within one process.
  const int other = open(file.path().c_str(), O_RDONLY);
  EXPECT_NE(flock(other, LOCK_EX | LOCK_NB), 0);
  close(other);
  // A journal whose lock is held belongs to a living editor and is no orphan.
  EXPECT_TRUE(ClaimOrphanJournals(temp_.PathOf("a/b/quillforge")).orphans.empty());
}

TEST_F(JournalFilesTest, OrphansComeNewestFirstAndAMissingFolderHasNone) {
  EXPECT_TRUE(ClaimOrphanJournals(Folder()).orphans.empty());
  // Written in the order old, new, mid, so neither the order of writing nor the order of names
  // gives the expected result by chance.
  LeaveJournal("journal-old.journal", Unsaved("#001:1000"), 1'000'000);
  LeaveJournal("journal-new.journal", Unsaved("#001:2000"), 3'000'000);
  LeaveJournal("journal-mid.journal", Unsaved("#001:4000"), 2'000'000);
  // A file without a journal's name is passed over.
  TempFolder::Write(JournalPath("notes.txt"), "not a journal");
  EXPECT_EQ(Paths(ClaimOrphanJournals(Folder()).orphans),
            (std::vector<std::string>{JournalPath("journal-new.journal"),
                                      JournalPath("journal-mid.journal"),
                                      JournalPath("journal-old.journal")}));
}

TEST_F(JournalFilesTest, OrphansAreOrderedByTheNanosecondAndTiesByName) {
  const auto leave_at = [&](const std::string& name, long nanoseconds) {
    LeaveJournal(name, Unsaved("#001:1000"));
    // The times are set after LeaveJournal has written the file, since writing would change them
    // again.
    const timespec times[2] = {{2'000'000, nanoseconds}, {2'000'000, nanoseconds}};
    utimensat(AT_FDCWD, JournalPath(name).c_str(), times, 0);
  };
  // All three share the same second. b is first by its 900,000,000 nanoseconds; a and c tie at
  // 100, and the tie goes to the later name, so c comes before a.
  leave_at("journal-a.journal", 100);
  leave_at("journal-b.journal", 900'000'000);
  leave_at("journal-c.journal", 100);
  EXPECT_EQ(
      Paths(ClaimOrphanJournals(Folder()).orphans),
      (std::vector<std::string>{JournalPath("journal-b.journal"), JournalPath("journal-c.journal"),
                                JournalPath("journal-a.journal")}));
}

// Whatever stands in the folder under a journal's name, the claim neither waits on it nor reads
// it: a FIFO, a link or a huge sparse file is moved aside under a name no claim picks up, with
// one message naming it, its reason and the new name; the journals beside it are claimed.
TEST_F(JournalFilesTest, FilesThatAreNoJournalsAreSetAsideOnceWithoutWaiting) {
  LeaveJournal("journal-good.journal", Unsaved("#001:1000"));
  ASSERT_EQ(mkfifo(JournalPath("journal-fifo.journal").c_str(), 0600), 0);
  // Stands where a compaction of journal-good would leave its file. It must be moved aside without
  // costing the good journal its claim.
  ASSERT_EQ(mkfifo(JournalPath("journal-good.journal.compact").c_str(), 0600), 0);
  // A claim that followed this link would read zeros without end.
  ASSERT_EQ(symlink("/dev/zero", JournalPath("journal-link.journal").c_str()), 0);
  {
    std::string header;
    AppendJournalHeader(header);
    TempFolder::Write(JournalPath("journal-huge.journal"), header);
    // 4 GiB, well over the limit of 512 MiB, but a sparse file that takes almost no disk space.
    // Its header is valid, so the size alone is the reason to refuse it.
    ASSERT_EQ(truncate(JournalPath("journal-huge.journal").c_str(), off_t{4} << 30), 0);
  }
  const auto started = std::chrono::steady_clock::now();
  const ClaimedJournals claimed = ClaimOrphanJournals(Folder());
  // A claim that waited on a FIFO or read the 4 GiB would not be done within a second.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
  EXPECT_EQ(Paths(claimed.orphans), std::vector<std::string>{JournalPath("journal-good.journal")});

  const struct {
    const char* name;
    const char* reason;
    const char* suffix;
  } refused[] = {
      {"journal-fifo.journal", "普通のﾌｧｲﾙではありません", ".not-a-file"},
      {"journal-good.journal.compact", "普通のﾌｧｲﾙではありません", ".not-a-file"},
      {"journal-link.journal", "普通のﾌｧｲﾙではありません", ".not-a-file"},
      {"journal-huge.journal", "大きすぎます (512 MiB まで)", ".too-large"},
  };
  ASSERT_EQ(claimed.messages.size(), std::size(refused));
  for (const auto& file : refused) {
    SCOPED_TRACE(file.name);
    const std::string path = JournalPath(file.name);
    // symlink_status looks at the name itself; following the link would ask about /dev/zero, which
    // exists either way.
    EXPECT_FALSE(fs::exists(fs::symlink_status(path)));
    EXPECT_TRUE(fs::exists(fs::symlink_status(path + file.suffix)));
    const std::string message = "復元用の記録 " + path + " を読めません (" + file.reason + ").\n" +
                                path + file.suffix + " という名前で残しました";
    // Counted rather than compared by position, so the order of the messages is free, but each
    // must appear exactly once.
    EXPECT_EQ(std::count(claimed.messages.begin(), claimed.messages.end(), message), 1);
  }
  // Claimed once, set aside once: the next start finds nothing more to say.
  EXPECT_TRUE(ClaimOrphanJournals(Folder()).messages.empty());
}

TEST_F(JournalFilesTest, ALockFileThatIsAFifoIsReplacedAndAHeldLockIsWaitedForTwoSeconds) {
  LeaveJournal("journal-a.journal", Unsaved("#001:1000"));
  const std::string lock = JournalPath(".lock");
  ASSERT_EQ(mkfifo(lock.c_str(), 0600), 0);
  ClaimedJournals claimed = ClaimOrphanJournals(Folder());
  EXPECT_EQ(claimed.orphans.size(), 1u);
  ASSERT_EQ(claimed.messages.size(), 1u);
  EXPECT_NE(claimed.messages[0].find(lock + ".not-a-file"), std::string::npos);
  EXPECT_TRUE(fs::is_regular_file(lock));
  // Gives journal-a back, so that the empty result below is due to the folder's lock and not to a
  // claim this test still holds.
  claimed.orphans.clear();

  // Another process (here another open file description) holds the folder's lock.
  const int held = open(lock.c_str(), O_RDONLY);
  ASSERT_EQ(flock(held, LOCK_EX), 0);
  const auto started = std::chrono::steady_clock::now();
  claimed = ClaimOrphanJournals(Folder());
  const auto waited = std::chrono::steady_clock::now() - started;
  // The claim must use the whole wait before it gives up, and then give up promptly: both bounds
  // are needed to tell a bounded wait from none or from an endless one.
  EXPECT_GE(waited, kFolderLockWait);
  EXPECT_LT(waited, kFolderLockWait + std::chrono::seconds(1));
  EXPECT_TRUE(claimed.orphans.empty());
  ASSERT_EQ(claimed.messages.size(), 1u);
  EXPECT_NE(claimed.messages[0].find(Folder()), std::string::npos);
  EXPECT_NE(claimed.messages[0].find("使い続けている"), std::string::npos);
  // A new journal needs no folder lock, and is locked before it bears a journal's name.
  const LockedJournalFile ours = CreateJournalFile(Folder());
  // Closing the only descriptor of this description also releases its lock.
  close(held);
  EXPECT_EQ(Paths(ClaimOrphanJournals(Folder()).orphans),
            std::vector<std::string>{JournalPath("journal-a.journal")});
}

// A journal left by a run under another user (sudo) that this user cannot read: set aside with
// the reason, not skipped in silence on every start. Run as an ordinary user in a child when the
// tests run as root, since root reads every file.
TEST_F(JournalFilesTest, AJournalThisUserCannotReadIsSetAsideWithTheReason) {
  fs::create_directories(Folder());
  LeaveJournal("journal-root.journal", Unsaved("#001:1000"));
  const std::string path = JournalPath("journal-root.journal");
  ASSERT_EQ(chmod(path.c_str(), 0600), 0);
  const passwd* nobody = getpwnam("nobody");
  const bool as_root = geteuid() == 0;
  if (as_root) {
    ASSERT_NE(nobody, nullptr);
    // 0711 lets the other user pass through the temporary folder without listing it.
    ASSERT_EQ(chmod(temp_.path().c_str(), 0711), 0);
    // Renaming needs write access to the folder, not to the file: nobody gets the folder, while
    // the journal stays root's with mode 0600, unreadable but movable.
    ASSERT_EQ(chown(Folder().c_str(), nobody->pw_uid, nobody->pw_gid), 0);
  } else {
    // An ordinary user owns the file, so the read right has to be taken away from the owner.
    ASSERT_EQ(chmod(path.c_str(), 0), 0);
  }
  // 0: as expected; 1: claimed; 2: wrong messages; 3: not renamed; 9: could not become nobody.
  const auto claim = [&]() -> int {
    const ClaimedJournals claimed = ClaimOrphanJournals(Folder());
    if (!claimed.orphans.empty()) return 1;
    const std::string expected = "復元用の記録 " + path + " を読めません (許可がありません).\n" +
                                 path + ".unreadable という名前で残しました";
    if (claimed.messages != std::vector<std::string>{expected}) return 2;
    struct stat info {};
    // Both halves count: the new name must exist and the old one must be gone, or the next start
    // would report the file again.
    return lstat((path + ".unreadable").c_str(), &info) == 0 && lstat(path.c_str(), &info) != 0 ? 0
                                                                                                : 3;
  };
  if (!as_root) {
    EXPECT_EQ(claim(), 0);
    return;
  }
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The group goes first, since after setuid the process may no longer change it.
    if (setgid(nobody->pw_gid) != 0 || setuid(nobody->pw_uid) != 0) _exit(9);
    _exit(claim());
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(JournalFilesTest, WhatACompactionLeftBehindTakesTheJournalsPlaceOnlyWhenWhole) {
  LeaveJournal("journal-a.journal", Unsaved("#001:1000"));
  LeaveJournal("journal-a.journal.compact", Unsaved("#001:2000"));
  LeaveJournal("journal-b.journal", Unsaved("#001:1000"));
  LeaveJournal("journal-b.journal.compact", Unsaved("#001:2000"));
  const std::string whole_b = TempFolder::Read(JournalPath("journal-b.journal.compact"));
  // Three bytes short, so the snapshot record is cut off. The claim must notice this and keep the
  // older but whole journal-b.
  TempFolder::Write(JournalPath("journal-b.journal.compact"),
                    whole_b.substr(0, whole_b.size() - 3));
  // A compacted file whose journal is gone: it becomes the journal.
  LeaveJournal("journal-c.journal.compact", Unsaved("#001:8000"));

  std::vector<std::string> lines;
  for (const OrphanJournal& orphan : ClaimOrphanJournals(Folder()).orphans) {
    // Read through the claimed file, to see which content ended up under the journal's name: 2000
    // for a, where the compaction was whole, and 1000 for b, where it was not.
    const JournalReading reading = ReadJournal(orphan.file.ReadAll(), orphan.file.path());
    lines.push_back(fs::path(orphan.file.path()).filename().string() + " " +
                    reading.state.chart.chart_lines.at(0));
  }
  // The claim orders by time, and these files were written moments apart, so the comparison goes
  // by name.
  std::sort(lines.begin(), lines.end());
  EXPECT_EQ(lines,
            (std::vector<std::string>{"journal-a.journal #001:2000", "journal-b.journal #001:1000",
                                      "journal-c.journal #001:8000"}));
  EXPECT_EQ(temp_.Names(), std::set<std::string>{"quillforge"});
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(Folder())) {
    names.insert(entry.path().filename().string());
  }
  // No .compact file is left, used or not; the folder's own .lock stays.
  EXPECT_EQ(names, (std::set<std::string>{".lock", "journal-a.journal", "journal-b.journal",
                                          "journal-c.journal"}));
}

TEST_F(JournalFilesTest, ARunningEditorsJournalAndItsCompactionAreLeftAlone) {
  const auto running = ChartJournal::Create(Folder(), Unsaved("#001:1000"));
  // A whole compaction beside a journal in use looks just like the one taken over in the test
  // before; only the lock on the journal tells them apart.
  LeaveJournal(fs::path(running->path()).filename().string() + ".compact", Unsaved("#001:2000"));
  EXPECT_TRUE(ClaimOrphanJournals(Folder()).orphans.empty());
  // Renaming this over the journal would take the file from under the running editor.
  EXPECT_TRUE(fs::exists(running->path() + ".compact"));
  fs::remove(running->path() + ".compact");
}

TEST_F(JournalFilesTest, AKeptChartIsNamedByTheTimeOfTheLastChange) {
  // The name is given in local time, so the zone is fixed; tzset makes the C library take up the
  // new value.
  const ScopedEnvironment zone("TZ", "UTC0");
  tzset();
  fs::create_directories(Folder());
  const std::time_t when = 1'767'225'600 + 3600 * 13 + 60 * 4 + 5;  // 2026-01-01 13:04:05 UTC
  EXPECT_EQ(KeptChartPath(Folder(), when), Folder() + "/2026-01-01_13-04-05.txt");
  TempFolder::Write(Folder() + "/2026-01-01_13-04-05.txt", "taken");
  // A taken name is never reused: the number starts at 2 and goes up until a name is free, so an
  // earlier kept chart is not overwritten.
  EXPECT_EQ(KeptChartPath(Folder(), when), Folder() + "/2026-01-01_13-04-05-2.txt");
  TempFolder::Write(Folder() + "/2026-01-01_13-04-05-2.txt", "taken");
  EXPECT_EQ(KeptChartPath(Folder(), when), Folder() + "/2026-01-01_13-04-05-3.txt");
}

}  // namespace
}  // namespace quillforge
