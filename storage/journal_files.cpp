// Journal files: the folder, its lock, creating a locked journal and claiming orphaned ones.
#include "storage/journal_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <set>
#include <thread>

#include "storage/file_io.h"
#include "storage/journal_record.h"
#include "storage/system_error_text.h"

namespace quillforge {
namespace {

constexpr std::string_view kJournalSuffix = ".journal";
constexpr std::string_view kCompactedSuffix = ".compact";
// A new journal while it is written and locked, before it takes a journal's name.
constexpr std::string_view kNewSuffix = ".new";
constexpr mode_t kPrivateFolder = 0700;
constexpr std::chrono::milliseconds kLockPoll{20};

bool EndsWith(std::string_view text, std::string_view suffix) {
  return text.size() > suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

std::string_view RefusalSuffix(JournalRefusal refusal) {
  switch (refusal) {
    case JournalRefusal::kNotAFile:
      return ".not-a-file";
    case JournalRefusal::kUnreadable:
      return ".unreadable";
    case JournalRefusal::kTooLarge:
      return ".too-large";
    case JournalRefusal::kNotAJournal:
      return ".not-a-journal";
    case JournalRefusal::kNewer:
      return ".newer";
    case JournalRefusal::kDamaged:
      return ".damaged";
  }
  return ".refused";
}

std::string NotAFileReason() {
  return "普通のﾌｧｲﾙではありません";
}

std::string TooLargeReason() {
  return "大きすぎます (" + std::to_string(kLargestJournalFile >> 20) + " MiB まで)";
}

// The file's name with the suffix, and "-2", "-3" ... when that is taken.
std::string AsideName(const std::string& path, std::string_view suffix) {
  const std::string stem = path + std::string(suffix);
  std::string aside = stem;
  struct stat info {};
  for (int n = 2; lstat(aside.c_str(), &info) == 0; ++n) aside = stem + "-" + std::to_string(n);
  return aside;
}

// The new name, or nothing when the rename failed.
std::optional<std::string> RenameAside(const std::string& path, std::string_view suffix) {
  std::string aside = AsideName(path, suffix);
  if (rename(path.c_str(), aside.c_str()) != 0) return std::nullopt;
  return aside;
}

std::string AsideMessage(const std::string& why, const std::optional<std::string>& aside) {
  if (!aside) return why;
  return why + ".\n" + *aside + " という名前で残しました";
}

std::string CannotReadMessage(const std::string& path, const std::string& reason) {
  return "復元用の記録 " + path + " を読めません (" + reason + ")";
}

// A file of the journal folder, opened for reading without waiting on it (a FIFO would block
// an open, a lock file held by another process a lock) and without following a link.
struct FolderFile {
  enum class Result { kOpened, kMissing, kNotAFile, kUnreadable } result;
  UniqueFd fd;
  struct stat info {};
  int error = 0;
};

FolderFile OpenFolderFile(const std::string& path, int access = O_RDONLY) {
  FolderFile file{
      FolderFile::Result::kOpened,
      UniqueFd(open(path.c_str(), access | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY))};
  if (!file.fd.valid()) {
    file.error = errno;
    file.result = file.error == ENOENT  ? FolderFile::Result::kMissing
                  : file.error == ELOOP ? FolderFile::Result::kNotAFile
                                        : FolderFile::Result::kUnreadable;
  } else if (fstat(file.fd.get(), &file.info) != 0) {
    file.error = errno;
    file.result = FolderFile::Result::kUnreadable;
  } else if (!S_ISREG(file.info.st_mode)) {
    file.result = FolderFile::Result::kNotAFile;
  }
  if (file.result != FolderFile::Result::kOpened) file.fd.Reset();
  return file;
}

// Sets a file that could not be opened as a journal aside, with its message; true when it was
// one of those.
bool SetAsideUnopened(const std::string& path, const FolderFile& file,
                      std::vector<std::string>& messages) {
  switch (file.result) {
    case FolderFile::Result::kNotAFile:
      messages.push_back(AsideMessage(CannotReadMessage(path, NotAFileReason()),
                                      RenameAside(path, RefusalSuffix(JournalRefusal::kNotAFile))));
      return true;
    case FolderFile::Result::kUnreadable:
      messages.push_back(
          AsideMessage(CannotReadMessage(path, SystemErrorReason(file.error)),
                       RenameAside(path, RefusalSuffix(JournalRefusal::kUnreadable))));
      return true;
    case FolderFile::Result::kOpened:
    case FolderFile::Result::kMissing:
      break;
  }
  return false;
}

// Makes every missing folder on the path, private to the user as the XDG base directories ask.
void MakeFolder(const std::string& folder) {
  for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
    const std::string part = folder.substr(0, slash);
    if (mkdir(part.c_str(), kPrivateFolder) != 0 && errno != EEXIST) {
      throw JournalError(JournalWriteMessage(folder, errno));
    }
    if (slash == std::string::npos) break;
  }
  struct stat info {};
  if (stat(folder.c_str(), &info) != 0) throw JournalError(JournalWriteMessage(folder, errno));
  if (!S_ISDIR(info.st_mode)) throw JournalError(JournalWriteMessage(folder, ENOTDIR));
}

// Held while journals are claimed, so that two starting editors never claim at once. Waited for
// `wait` at most. A folder where the lock file cannot even be opened is used without it.
class FolderLock {
 public:
  FolderLock(const std::string& folder, std::chrono::milliseconds wait,
             std::vector<std::string>& messages) {
    const std::string path = folder + "/.lock";
    for (int attempt = 0; attempt < 2; ++attempt) {
      FolderFile file = OpenFolderFile(path, O_RDWR | O_CREAT);
      if (file.result == FolderFile::Result::kUnreadable) file = OpenFolderFile(path);
      if (file.result == FolderFile::Result::kOpened) {
        fd_ = std::move(file.fd);
        break;
      }
      // A lock file that is a FIFO or a link is moved out of the way and made anew, once.
      if (file.result != FolderFile::Result::kNotAFile) return;
      messages.push_back(AsideMessage("ﾌｧｲﾙ " + path + " を使えません (" + NotAFileReason() + ")",
                                      RenameAside(path, RefusalSuffix(JournalRefusal::kNotAFile))));
    }
    if (!fd_.valid()) return;
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while (flock(fd_.get(), LOCK_EX | LOCK_NB) != 0) {
      if ((errno != EWOULDBLOCK && errno != EINTR) ||
          std::chrono::steady_clock::now() >= deadline) {
        busy_ = errno == EWOULDBLOCK;
        return;
      }
      std::this_thread::sleep_for(kLockPoll);
    }
  }

  // Another process kept the lock for the whole wait.
  bool busy() const { return busy_; }

 private:
  UniqueFd fd_;
  bool busy_ = false;
};

// Opens and locks the file without waiting; nothing when another editor holds it.
std::optional<UniqueFd> OpenLocked(const std::string& path) {
  UniqueFd fd(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW));
  if (!fd.valid() || flock(fd.get(), LOCK_EX | LOCK_NB) != 0) return std::nullopt;
  return fd;
}

bool SameFile(int fd, const std::string& path) {
  struct stat held {
  }, named{};
  return fstat(fd, &held) == 0 && lstat(path.c_str(), &named) == 0 && held.st_ino == named.st_ino &&
         held.st_dev == named.st_dev;
}

// Sets a locked file over the size limit aside; true when it was.
bool SetAsideTooLarge(const std::string& path, const struct stat& info,
                      std::vector<std::string>& messages) {
  if (info.st_size <= kLargestJournalFile) return false;
  messages.push_back(AsideMessage(CannotReadMessage(path, TooLargeReason()),
                                  RenameAside(path, RefusalSuffix(JournalRefusal::kTooLarge))));
  return true;
}

// A compacted file left behind takes the journal's place when it got as far as a whole snapshot:
// from there on it holds everything the journal held. Otherwise the journal stays as it is.
std::optional<LockedJournalFile> AdoptCompacted(const std::string& journal_path,
                                                std::optional<LockedJournalFile> journal,
                                                std::vector<std::string>& messages) {
  const std::string compacted_path = CompactedJournalPath(journal_path);
  FolderFile file = OpenFolderFile(compacted_path);
  if (SetAsideUnopened(compacted_path, file, messages)) return journal;
  if (file.result != FolderFile::Result::kOpened || flock(file.fd.get(), LOCK_EX | LOCK_NB) != 0) {
    return journal;
  }
  if (SetAsideTooLarge(compacted_path, file.info, messages)) return journal;
  LockedJournalFile compacted(compacted_path, std::move(file.fd));
  bool whole = false;
  try {
    whole = StartsWithWholeSnapshot(compacted.ReadAll());
  } catch (const JournalError&) {
  }
  if (whole && compacted.Rename(journal_path)) return compacted;
  unlink(compacted_path.c_str());
  return journal;
}

std::optional<LockedJournalFile> ClaimJournal(const std::string& path,
                                              std::vector<std::string>& messages) {
  // A running editor may rename a compacted file over its journal between our open and our
  // lock; then the lock we hold is on a file that no longer bears the name. Try again.
  for (int attempt = 0; attempt < 3; ++attempt) {
    FolderFile file = OpenFolderFile(path);
    if (file.result == FolderFile::Result::kUnreadable) {
      SetAsideUnopened(path, file, messages);
      return std::nullopt;
    }
    if (SetAsideUnopened(path, file, messages) || file.result == FolderFile::Result::kMissing) {
      return AdoptCompacted(path, std::nullopt, messages);
    }
    if (flock(file.fd.get(), LOCK_EX | LOCK_NB) != 0) return std::nullopt;  // its editor runs
    if (!SameFile(file.fd.get(), path)) continue;
    if (SetAsideTooLarge(path, file.info, messages))
      return AdoptCompacted(path, std::nullopt, messages);
    return AdoptCompacted(path, LockedJournalFile(path, std::move(file.fd)), messages);
  }
  return std::nullopt;
}

// A new journal that an editor left before it took its name holds nothing unsaved: it goes.
void RemoveUnnamedJournal(const std::string& path) {
  if (OpenLocked(path)) unlink(path.c_str());
}

timespec ModifiedTime(int fd) {
  struct stat info {};
  return fstat(fd, &info) == 0 ? info.st_mtim : timespec{};
}

bool Newer(const timespec& a, const timespec& b) {
  return a.tv_sec != b.tv_sec ? a.tv_sec > b.tv_sec : a.tv_nsec > b.tv_nsec;
}

}  // namespace

std::string DefaultJournalFolder() {
  const char* state_home = std::getenv("XDG_STATE_HOME");
  std::string base;
  if (state_home != nullptr && state_home[0] == '/') {
    base = state_home;
  } else {
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] == '\0') {
      const passwd* user = getpwuid(getuid());
      home = user != nullptr ? user->pw_dir : "/";
    }
    base = std::string(home) + "/.local/state";
  }
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  return base + "/quillforge";
}

std::string JournalWriteMessage(const std::string& path, int error) {
  return "復元用の記録 " + path + " に書き込めません (" + SystemErrorReason(error) +
         ").\n編集はこのまま続けられますが, 異常終了したときは保存していない脚譜を復元できません";
}

std::string LockedJournalFile::ReadAll() const {
  std::string bytes;
  char buffer[1 << 16];
  for (off_t at = 0;;) {
    const ssize_t got =
        RetryInterrupted([&] { return pread(fd_.get(), buffer, sizeof buffer, at); });
    if (got < 0) throw JournalError(CannotReadMessage(path_, SystemErrorReason(errno)));
    if (got == 0) return bytes;
    bytes.append(buffer, static_cast<std::size_t>(got));
    if (bytes.size() > static_cast<std::uint64_t>(kLargestJournalFile)) {
      throw JournalError(CannotReadMessage(path_, TooLargeReason()));
    }
    at += got;
  }
}

bool LockedJournalFile::Rename(const std::string& new_path) {
  if (rename(path_.c_str(), new_path.c_str()) != 0) return false;
  path_ = new_path;
  return true;
}

LockedJournalFile CreateJournalFile(const std::string& folder) {
  MakeFolder(folder);
  const std::string unnamed_suffix = std::string(kJournalSuffix) + std::string(kNewSuffix);
  for (int attempt = 0;; ++attempt) {
    std::string unnamed = folder + "/journal-XXXXXX" + unnamed_suffix;
    UniqueFd fd(mkostemps(unnamed.data(), static_cast<int>(unnamed_suffix.size()), O_CLOEXEC));
    if (!fd.valid()) throw JournalError(JournalWriteMessage(folder, errno));
    std::string path = unnamed.substr(0, unnamed.size() - kNewSuffix.size());
    int error = 0;
    if (flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
      error = errno;
    } else if (renameat2(AT_FDCWD, unnamed.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) ==
               0) {
      return LockedJournalFile(std::move(path), std::move(fd));
    } else {
      error = errno;
      // A file system without the no-replace rename: a new name is as good as checked.
      struct stat taken {};
      if (error == EINVAL && lstat(path.c_str(), &taken) != 0 &&
          rename(unnamed.c_str(), path.c_str()) == 0) {
        return LockedJournalFile(std::move(path), std::move(fd));
      }
    }
    unlink(unnamed.c_str());
    if (error != EEXIST || attempt == 9) throw JournalError(JournalWriteMessage(folder, error));
  }
}

std::string CompactedJournalPath(const std::string& journal_path) {
  return journal_path + std::string(kCompactedSuffix);
}

ClaimedJournals ClaimOrphanJournals(const std::string& folder,
                                    std::chrono::milliseconds lock_wait) {
  ClaimedJournals claimed;
  DIR* listing = opendir(folder.c_str());
  if (listing == nullptr) return claimed;
  const FolderLock lock(folder, lock_wait, claimed.messages);
  if (lock.busy()) {
    closedir(listing);
    claimed.messages.push_back(
        "復元用の記録のﾌｫﾙﾀﾞ " + folder +
        " を他のﾌﾟﾛｸﾞﾗﾑが使い続けているので, 保存されていない脚譜を探せません." +
        "\n次に起動したときに探します");
    return claimed;
  }
  std::set<std::string> journals;
  std::vector<std::string> unnamed;
  while (const dirent* entry = readdir(listing)) {
    std::string_view name = entry->d_name;
    if (EndsWith(name, std::string(kJournalSuffix) + std::string(kNewSuffix))) {
      unnamed.push_back(folder + "/" + std::string(name));
      continue;
    }
    if (EndsWith(name, kCompactedSuffix)) name.remove_suffix(kCompactedSuffix.size());
    if (EndsWith(name, kJournalSuffix)) journals.insert(folder + "/" + std::string(name));
  }
  closedir(listing);

  for (const std::string& path : unnamed) RemoveUnnamedJournal(path);
  for (const std::string& path : journals) {
    std::optional<LockedJournalFile> file = ClaimJournal(path, claimed.messages);
    if (!file) continue;
    const timespec modified = ModifiedTime(file->fd());
    claimed.orphans.push_back(OrphanJournal{std::move(*file), modified});
  }
  std::sort(claimed.orphans.begin(), claimed.orphans.end(),
            [](const OrphanJournal& a, const OrphanJournal& b) {
              if (Newer(a.modified, b.modified)) return true;
              if (Newer(b.modified, a.modified)) return false;
              return a.file.path() > b.file.path();
            });
  return claimed;
}

std::string ReadClaimedJournal(const OrphanJournal& orphan) {
  return orphan.file.ReadAll();
}

void RemoveJournal(const OrphanJournal& orphan) {
  unlink(orphan.file.path().c_str());
}

std::string SetJournalAside(OrphanJournal& orphan, JournalRefusal refusal, const std::string& why) {
  const std::string aside = AsideName(orphan.file.path(), RefusalSuffix(refusal));
  return AsideMessage(why, orphan.file.Rename(aside) ? std::optional(aside) : std::nullopt);
}

std::string KeptChartPath(const std::string& folder, std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", &local);
  const std::string stem = folder + "/" + stamp;
  std::string path = stem + ".txt";
  struct stat info {};
  for (int n = 2; lstat(path.c_str(), &info) == 0; ++n) {
    path = stem + "-" + std::to_string(n) + ".txt";
  }
  return path;
}

}  // namespace quillforge
