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
#include <cstdlib>
#include <cstring>
#include <optional>
#include <set>

#include "storage/file_io.h"
#include "storage/journal_record.h"
#include "storage/system_error_text.h"

namespace quillforge {
namespace {

constexpr std::string_view kJournalSuffix = ".journal";
constexpr std::string_view kCompactedSuffix = ".compact";
constexpr std::string_view kDamagedSuffix = ".damaged";
constexpr mode_t kPrivateFolder = 0700;

bool EndsWith(std::string_view text, std::string_view suffix) {
  return text.size() > suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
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

// Held while journals are created and claimed, so that a starting editor never sees another's
// journal between its creation and its lock. A folder where the lock file cannot even be read is
// used without it: no editor can create a journal there either.
class FolderLock {
 public:
  explicit FolderLock(const std::string& folder) {
    const std::string path = folder + "/.lock";
    fd_.Reset(open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    if (!fd_.valid()) fd_.Reset(open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd_.valid()) return;
    RetryInterrupted([&] { return flock(fd_.get(), LOCK_EX); });
  }

 private:
  UniqueFd fd_;
};

// Opens and locks the file without waiting; nothing when another editor holds it.
std::optional<UniqueFd> OpenLocked(const std::string& path) {
  UniqueFd fd(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
  if (!fd.valid() || flock(fd.get(), LOCK_EX | LOCK_NB) != 0) return std::nullopt;
  return fd;
}

bool SameFile(int fd, const std::string& path) {
  struct stat held {
  }, named{};
  return fstat(fd, &held) == 0 && stat(path.c_str(), &named) == 0 && held.st_ino == named.st_ino &&
         held.st_dev == named.st_dev;
}

// A compacted file left behind takes the journal's place when it got as far as a whole snapshot:
// from there on it holds everything the journal held. Otherwise the journal stays as it is.
std::optional<LockedJournalFile> AdoptCompacted(const std::string& journal_path,
                                                std::optional<LockedJournalFile> journal) {
  const std::string compacted_path = CompactedJournalPath(journal_path);
  std::optional<UniqueFd> fd = OpenLocked(compacted_path);
  if (!fd) return journal;
  LockedJournalFile compacted(compacted_path, std::move(*fd));
  bool whole = false;
  try {
    whole = StartsWithWholeSnapshot(compacted.ReadAll());
  } catch (const JournalError&) {
  }
  if (whole && compacted.Rename(journal_path)) return compacted;
  unlink(compacted_path.c_str());
  return journal;
}

std::optional<LockedJournalFile> ClaimJournal(const std::string& path) {
  // A running editor may rename a compacted file over its journal between our open and our
  // lock; then the lock we hold is on a file that no longer bears the name. Try again.
  for (int attempt = 0; attempt < 3; ++attempt) {
    UniqueFd fd(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    if (!fd.valid()) {
      if (errno == ENOENT) return AdoptCompacted(path, std::nullopt);
      return std::nullopt;
    }
    if (flock(fd.get(), LOCK_EX | LOCK_NB) != 0) return std::nullopt;  // its editor runs
    if (SameFile(fd.get(), path))
      return AdoptCompacted(path, LockedJournalFile(path, std::move(fd)));
  }
  return std::nullopt;
}

std::time_t ModifiedTime(int fd) {
  struct stat info {};
  return fstat(fd, &info) == 0 ? info.st_mtime : 0;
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
    if (got < 0) throw JournalError("復元用の記録 " + path_ + " を読めません");
    if (got == 0) return bytes;
    bytes.append(buffer, static_cast<std::size_t>(got));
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
  FolderLock lock(folder);
  std::string path = folder + "/journal-XXXXXX" + std::string(kJournalSuffix);
  UniqueFd fd(mkostemps(path.data(), static_cast<int>(kJournalSuffix.size()), O_CLOEXEC));
  if (!fd.valid()) throw JournalError(JournalWriteMessage(folder, errno));
  if (flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    unlink(path.c_str());
    throw JournalError(JournalWriteMessage(path, error));
  }
  return LockedJournalFile(std::move(path), std::move(fd));
}

std::string CompactedJournalPath(const std::string& journal_path) {
  return journal_path + std::string(kCompactedSuffix);
}

std::vector<OrphanJournal> ClaimOrphanJournals(const std::string& folder) {
  std::vector<OrphanJournal> orphans;
  DIR* listing = opendir(folder.c_str());
  if (listing == nullptr) return orphans;
  FolderLock lock(folder);
  std::set<std::string> journals;
  while (const dirent* entry = readdir(listing)) {
    std::string_view name = entry->d_name;
    if (EndsWith(name, kCompactedSuffix)) name.remove_suffix(kCompactedSuffix.size());
    if (EndsWith(name, kJournalSuffix)) journals.insert(folder + "/" + std::string(name));
  }
  closedir(listing);

  for (const std::string& path : journals) {
    std::optional<LockedJournalFile> file = ClaimJournal(path);
    if (!file) continue;
    const std::time_t modified = ModifiedTime(file->fd());
    orphans.push_back(OrphanJournal{std::move(*file), modified});
  }
  std::sort(orphans.begin(), orphans.end(), [](const OrphanJournal& a, const OrphanJournal& b) {
    if (a.modified != b.modified) return a.modified > b.modified;
    return a.file.path() > b.file.path();
  });
  return orphans;
}

void RemoveJournal(const OrphanJournal& orphan) {
  unlink(orphan.file.path().c_str());
}

void SetJournalAside(OrphanJournal& orphan) {
  orphan.file.Rename(orphan.file.path() + std::string(kDamagedSuffix));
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
