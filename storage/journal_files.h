// The journal folder: where it is, one locked journal file per running editor, and the journals
// that no running editor holds any more.
#pragma once

#include <ctime>
#include <string>
#include <vector>

#include "model/chart.h"
#include "storage/unique_fd.h"

namespace quillforge {

// This user's journal folder: $XDG_STATE_HOME/quillforge, or ~/.local/state/quillforge when
// XDG_STATE_HOME is unset, empty or not an absolute path.
std::string DefaultJournalFolder();

// The user's message for a journal that cannot be created or written, from errno.
std::string JournalWriteMessage(const std::string& path, int error);

// A journal file held under an exclusive flock for as long as this object lives: the lock tells
// every other editor that its editor still runs.
class LockedJournalFile {
 public:
  LockedJournalFile(std::string path, UniqueFd fd) : path_(std::move(path)), fd_(std::move(fd)) {}

  const std::string& path() const { return path_; }
  int fd() const { return fd_.get(); }
  // The whole file; throws JournalError when it cannot be read.
  std::string ReadAll() const;
  // Renames the file, which stays open and locked.
  bool Rename(const std::string& new_path);

 private:
  std::string path_;
  UniqueFd fd_;
};

// Creates a new journal file in the folder, making the folder (mode 0700) where it is missing.
// The file is locked before any other editor can see it. Throws JournalError.
LockedJournalFile CreateJournalFile(const std::string& folder);

// The name of the file into which a journal is compacted before it is renamed over the journal.
std::string CompactedJournalPath(const std::string& journal_path);

// A journal that no running editor holds, now held by this process.
struct OrphanJournal {
  LockedJournalFile file;
  std::time_t modified = 0;  // its last change
};

// Claims every journal in the folder that no running editor holds, newest change first. A
// compacted file that an editor left behind before renaming it into place replaces its journal
// when it begins with a whole snapshot, and is removed otherwise. A missing or unreadable folder
// has no orphans.
std::vector<OrphanJournal> ClaimOrphanJournals(const std::string& folder);

// Removes a claimed journal for good.
void RemoveJournal(const OrphanJournal& orphan);
// Renames a claimed journal to <name>.damaged: never read again, never deleted.
void SetJournalAside(OrphanJournal& orphan);

// The name of a chart kept from a journal: the journal's last change in local time,
// "2025-01-31_12-34-56.txt", with "-2", "-3" ... before the extension when that name is taken.
std::string KeptChartPath(const std::string& folder, std::time_t when);

}  // namespace quillforge
