// The journal folder: where it is, one locked journal file per running editor, and the journals
// that no running editor holds any more.
#pragma once

#include <chrono>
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
  // The whole file; throws JournalError when it cannot be read or passes kLargestJournalFile.
  std::string ReadAll() const;
  // Renames the file, which stays open and locked.
  bool Rename(const std::string& new_path);

 private:
  std::string path_;
  UniqueFd fd_;
};

// Creates a new journal file in the folder, making the folder (mode 0700) where it is missing.
// The file is locked under a name that claiming skips and only then renamed to a journal's
// name, so no other editor can see it unlocked and no folder lock is needed. Throws
// JournalError.
LockedJournalFile CreateJournalFile(const std::string& folder);

// The name of the file into which a journal is compacted before it is renamed over the journal.
std::string CompactedJournalPath(const std::string& journal_path);

// A journal that no running editor holds, now held by this process.
struct OrphanJournal {
  LockedJournalFile file;
  timespec modified{};  // its last change, to the nanosecond
};

// Why a file of the journal folder is set aside: renamed to a name with the suffix, which no
// claiming ever picks up, and never deleted.
enum class JournalRefusal {
  kNotAFile,     // ".not-a-file": a FIFO, a device, a folder or a symbolic link
  kUnreadable,   // ".unreadable": no permission to read it, or the read failed
  kTooLarge,     // ".too-large": over kLargestJournalFile
  kNotAJournal,  // ".not-a-journal"
  kNewer,        // ".newer": written by a newer Quillforge, for it to read
  kDamaged,      // ".damaged": damaged in the middle; what came before was read
};

// What claiming found.
struct ClaimedJournals {
  // Newest change first; ties by name.
  std::vector<OrphanJournal> orphans;
  // One message for each file set aside, naming it, the reason and its new name; and one when
  // the folder stayed locked.
  std::vector<std::string> messages;
};

// How long a start waits for another editor that holds the journal folder's lock.
inline constexpr std::chrono::milliseconds kFolderLockWait{2000};

// Claims every journal in the folder that no running editor holds. A compacted file that an
// editor left behind before renaming it into place replaces its journal when it begins with a
// whole snapshot, and is removed otherwise. Every file is opened without waiting and checked
// to be a regular file under the size limit before it is read; any other is set aside. When
// another process holds the folder's lock longer than `lock_wait`, nothing is claimed and a
// message says why. A missing or unreadable folder has no orphans.
ClaimedJournals ClaimOrphanJournals(const std::string& folder,
                                    std::chrono::milliseconds lock_wait = kFolderLockWait);

// Reads a claimed journal under kLargestJournalFile; throws JournalError when it cannot.
std::string ReadClaimedJournal(const OrphanJournal& orphan);

// Removes a claimed journal for good.
void RemoveJournal(const OrphanJournal& orphan);
// Sets a claimed journal aside for the reason and returns the message that says so: `why`, then
// the new name.
std::string SetJournalAside(OrphanJournal& orphan, JournalRefusal refusal, const std::string& why);

// The name of a chart kept from a journal: the journal's last change in local time,
// "2025-01-31_12-34-56.txt", with "-2", "-3" ... before the extension when that name is taken.
std::string KeptChartPath(const std::string& folder, std::time_t when);

}  // namespace quillforge
