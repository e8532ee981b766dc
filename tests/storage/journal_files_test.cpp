// The journal folder: where it is, locked journals, orphans newest first, what a compaction left
// behind, and the names of kept charts.
#include "storage/journal_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>

#include "storage/chart_journal.h"
#include "storage/journal_record.h"
#include "tests/support/temp_folder.h"

namespace quillforge {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

// Sets an environment variable for one scope; nothing unsets it.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, const char* value) : name_(name) {
    if (const char* old = getenv(name)) old_ = old;
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnvironment() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(JournalFolderTest, FollowsXdgStateHomeAndFallsBackToTheHomeFolder) {
  const ScopedEnvironment home("HOME", "/home/someone");
  const struct {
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
      const timespec times[2] = {{modified, 0}, {modified, 0}};
      utimensat(AT_FDCWD, JournalPath(name).c_str(), times, 0);
    }
  }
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
  const LockedJournalFile file = CreateJournalFile(temp_.PathOf("a/b/quillforge"));
  EXPECT_EQ(fs::status(temp_.PathOf("a")).permissions(), fs::perms::owner_all);
  EXPECT_EQ(fs::status(temp_.PathOf("a/b/quillforge")).permissions(), fs::perms::owner_all);
  EXPECT_EQ(fs::path(file.path()).parent_path(), temp_.PathOf("a/b/quillforge"));
  const int other = open(file.path().c_str(), O_RDONLY);
  EXPECT_NE(flock(other, LOCK_EX | LOCK_NB), 0);
  close(other);
  EXPECT_TRUE(ClaimOrphanJournals(temp_.PathOf("a/b/quillforge")).empty());
}

TEST_F(JournalFilesTest, OrphansComeNewestFirstAndAMissingFolderHasNone) {
  EXPECT_TRUE(ClaimOrphanJournals(Folder()).empty());
  LeaveJournal("journal-old.journal", Unsaved("#001:1000"), 1'000'000);
  LeaveJournal("journal-new.journal", Unsaved("#001:2000"), 3'000'000);
  LeaveJournal("journal-mid.journal", Unsaved("#001:4000"), 2'000'000);
  TempFolder::Write(JournalPath("notes.txt"), "not a journal");
  EXPECT_EQ(Paths(ClaimOrphanJournals(Folder())),
            (std::vector<std::string>{JournalPath("journal-new.journal"),
                                      JournalPath("journal-mid.journal"),
                                      JournalPath("journal-old.journal")}));
}

TEST_F(JournalFilesTest, WhatACompactionLeftBehindTakesTheJournalsPlaceOnlyWhenWhole) {
  LeaveJournal("journal-a.journal", Unsaved("#001:1000"));
  LeaveJournal("journal-a.journal.compact", Unsaved("#001:2000"));
  LeaveJournal("journal-b.journal", Unsaved("#001:1000"));
  LeaveJournal("journal-b.journal.compact", Unsaved("#001:2000"));
  const std::string whole_b = TempFolder::Read(JournalPath("journal-b.journal.compact"));
  TempFolder::Write(JournalPath("journal-b.journal.compact"),
                    whole_b.substr(0, whole_b.size() - 3));
  // A compacted file whose journal is gone: it becomes the journal.
  LeaveJournal("journal-c.journal.compact", Unsaved("#001:8000"));

  std::vector<std::string> lines;
  for (const OrphanJournal& orphan : ClaimOrphanJournals(Folder())) {
    const JournalReading reading = ReadJournal(orphan.file.ReadAll(), orphan.file.path());
    lines.push_back(fs::path(orphan.file.path()).filename().string() + " " +
                    reading.state.chart.chart_lines.at(0));
  }
  std::sort(lines.begin(), lines.end());
  EXPECT_EQ(lines,
            (std::vector<std::string>{"journal-a.journal #001:2000", "journal-b.journal #001:1000",
                                      "journal-c.journal #001:8000"}));
  EXPECT_EQ(temp_.Names(), std::set<std::string>{"quillforge"});
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(Folder())) {
    names.insert(entry.path().filename().string());
  }
  EXPECT_EQ(names, (std::set<std::string>{".lock", "journal-a.journal", "journal-b.journal",
                                          "journal-c.journal"}));
}

TEST_F(JournalFilesTest, ARunningEditorsJournalAndItsCompactionAreLeftAlone) {
  const auto running = ChartJournal::Create(Folder(), Unsaved("#001:1000"));
  LeaveJournal(fs::path(running->path()).filename().string() + ".compact", Unsaved("#001:2000"));
  EXPECT_TRUE(ClaimOrphanJournals(Folder()).empty());
  EXPECT_TRUE(fs::exists(running->path() + ".compact"));
  fs::remove(running->path() + ".compact");
}

TEST_F(JournalFilesTest, AKeptChartIsNamedByTheTimeOfTheLastChange) {
  const ScopedEnvironment zone("TZ", "UTC0");
  tzset();
  fs::create_directories(Folder());
  const std::time_t when = 1'767'225'600 + 3600 * 13 + 60 * 4 + 5;  // 2026-01-01 13:04:05 UTC
  EXPECT_EQ(KeptChartPath(Folder(), when), Folder() + "/2026-01-01_13-04-05.txt");
  TempFolder::Write(Folder() + "/2026-01-01_13-04-05.txt", "taken");
  EXPECT_EQ(KeptChartPath(Folder(), when), Folder() + "/2026-01-01_13-04-05-2.txt");
  TempFolder::Write(Folder() + "/2026-01-01_13-04-05-2.txt", "taken");
  EXPECT_EQ(KeptChartPath(Folder(), when), Folder() + "/2026-01-01_13-04-05-3.txt");
}

}  // namespace
}  // namespace quillforge
