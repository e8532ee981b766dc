// The chart file write: temporary file, fsync, rename; or in place where a rename would change
// the file's identity.
#include "storage/atomic_file_writer.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

#include "storage/file_io.h"
#include "storage/file_paths.h"
#include "storage/system_error_text.h"
#include "storage/unique_fd.h"

namespace quillforge {

namespace {

// A new file gets what a plain create would give it: read-write for all, less the umask.
constexpr mode_t kNewFileMode = 0666;
constexpr mode_t kAnyWriteBit = S_IWUSR | S_IWGRP | S_IWOTH;

// Closes the temporary file and removes it unless the rename has taken it over.
class TemporaryFile {
 public:
  explicit TemporaryFile(std::string path_template)
      : path_(std::move(path_template)), fd_(mkstemp(path_.data())), created_(fd_.valid()) {}
  ~TemporaryFile() {
    fd_.Reset();
    if (created_ && !renamed_) unlink(path_.c_str());
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  bool created() const { return created_; }
  int fd() const { return fd_.get(); }
  const std::string& path() const { return path_; }
  bool Close() { return fd_.Close(); }
  void MarkRenamed() { renamed_ = true; }

 private:
  std::string path_;
  UniqueFd fd_;
  bool created_;
  bool renamed_ = false;
};

// Linux follows at most this many symbolic links in one lookup.
constexpr int kMostLinks = 40;

// The failures' reasons: the system's for errno as it stands, or one of our own.
[[noreturn]] void ThrowCreateError(const std::string& path, std::string reason) {
  throw FileCreateError(path, std::move(reason));
}
[[noreturn]] void ThrowCreateError(const std::string& path) {
  ThrowCreateError(path, SystemErrorReason(errno));
}
[[noreturn]] void ThrowWriteError() {
  throw StreamWriteError(SystemErrorReason(errno));
}

// The file that is really written: symbolic links are followed one by one, as open(2) would,
// also to a file that does not exist yet. Nothing for a loop or an unreadable link, with errno
// saying which.
std::optional<std::string> FollowLinks(const std::string& path) {
  std::string current = path;
  for (int hops = 0; hops <= kMostLinks; ++hops) {
    struct stat info {};
    if (lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return current;
    char link[PATH_MAX];
    const ssize_t size = readlink(current.c_str(), link, sizeof link);
    if (size < 0) return std::nullopt;
    if (size == 0 || static_cast<std::size_t>(size) == sizeof link) {
      errno = ENAMETOOLONG;
      return std::nullopt;
    }
    const std::string_view named(link, static_cast<std::size_t>(size));
    current =
        named.front() == '/' ? std::string(named) : FolderOf(current) + "/" + std::string(named);
  }
  errno = ELOOP;
  return std::nullopt;
}

// A line break or any other control character, C0, DEL or C1 (as UTF-8), in the name.
bool HoldsControlCharacter(std::string_view path) {
  for (std::size_t i = 0; i < path.size(); ++i) {
    const auto byte = static_cast<unsigned char>(path[i]);
    if (byte < 0x20 || byte == 0x7F) return true;
    if (byte == 0xC2 && i + 1 < path.size()) {
      const auto next = static_cast<unsigned char>(path[i + 1]);
      if (next >= 0x80 && next <= 0x9F) return true;
    }
  }
  return false;
}

bool MayGiveGroup(gid_t group) {
  if (geteuid() == 0 || group == getegid()) return true;
  const int count = getgroups(0, nullptr);
  if (count <= 0) return false;
  std::vector<gid_t> groups(static_cast<std::size_t>(count));
  const int got = getgroups(count, groups.data());
  return std::find(groups.begin(), groups.begin() + std::max(got, 0), group) !=
         groups.begin() + std::max(got, 0);
}

// Extended attributes that a new file would not get. The SELinux label is not one of them: the
// policy gives every new file in the folder one, the temporary file too.
bool HasExtendedAttributes(const std::string& path) {
  const ssize_t size = listxattr(path.c_str(), nullptr, 0);
  if (size <= 0) return false;
  std::string names(static_cast<std::size_t>(size), '\0');
  const ssize_t got = listxattr(path.c_str(), names.data(), names.size());
  if (got < 0) return true;  // grew meanwhile: there are some
  names.resize(static_cast<std::size_t>(got));
  for (std::size_t at = 0; at < names.size();) {
    const std::size_t end = names.find('\0', at);
    const std::string_view name = std::string_view(names).substr(at, end - at);
    if (!name.empty() && name != "security.selinux") return true;
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return false;
}

// Whether a new file renamed over this one would differ from it in more than its content.
bool RenameWouldChangeIdentity(const std::string& target, const struct stat& existing) {
  return existing.st_nlink > 1 || existing.st_uid != geteuid() || !MayGiveGroup(existing.st_gid) ||
         access(FolderOf(target).c_str(), W_OK) != 0 || HasExtendedAttributes(target);
}

// Reserves the space without changing the length where the file system can, so that the old
// bytes stand exactly as they were until the first write; false with errno set where it cannot.
// The process's own file-size limit is checked first, since a reservation that keeps the length
// does not meet it.
bool Reserve(int fd, off_t size) {
  rlimit limit{};
  if (getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
      static_cast<rlim_t>(size) > limit.rlim_cur) {
    errno = EFBIG;
    return false;
  }
  if (fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, size) == 0) return true;
  if (errno != EOPNOTSUPP && errno != ENOSYS) return false;
  const int error = posix_fallocate(fd, 0, size);  // returns the error instead of setting errno
  errno = error;
  return error == 0;
}

// A text held whole, as a stream of one piece.
class TextBytes : public StreamedBytes {
 public:
  explicit TextBytes(std::string_view text) : text_(text) {}
  std::uint64_t size() const override { return text_.size(); }
  bool Produce(const std::function<bool(std::string_view)>& put) const override {
    return put(text_);
  }

 private:
  std::string_view text_;
};

// The same file, its inode kept: space first; then the first byte made one that no reader of
// ours accepts, the rest, the length, and the first byte last, each stage synced.
void WriteInPlace(const std::string& path, const std::string& target, const struct stat& expected,
                  const StreamedBytes& bytes, void (*after_step)(AtomicFileWriter::InPlaceStep)) {
  using Step = AtomicFileWriter::InPlaceStep;
  const auto done = [after_step](Step step) {
    if (after_step != nullptr) after_step(step);
  };
  // Non-blocking, so that a FIFO put there meanwhile cannot hold the save up; read access too
  // where there is some, which posix_fallocate needs on a file system without fallocate.
  constexpr int kFlags = O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC;
  UniqueFd fd(open(target.c_str(), O_RDWR | kFlags));
  if (!fd.valid()) fd.Reset(open(target.c_str(), O_WRONLY | kFlags));
  struct stat opened {};
  if (!fd.valid() || fstat(fd.get(), &opened) != 0) ThrowCreateError(path);
  if (!S_ISREG(opened.st_mode)) ThrowCreateError(path, NotRegularFileReason(opened.st_mode));
  if (opened.st_ino != expected.st_ino || opened.st_dev != expected.st_dev) {
    ThrowCreateError(path, kFileReplacedReason);
  }
  const auto size = static_cast<off_t>(bytes.size());
  if (size > 0 && !Reserve(fd.get(), size)) {
    const int error = errno;
    // A reservation that failed half way may have lengthened the file: cut it back.
    struct stat now {};
    if (fstat(fd.get(), &now) == 0 && now.st_size != opened.st_size) {
      if (ftruncate(fd.get(), opened.st_size) != 0) {
        // Nothing more to try; the old bytes themselves are untouched.
      }
    }
    throw StreamWriteError(SystemErrorReason(error));
  }
  done(Step::kReserved);
  // An empty text is one cut, whole or not at all.
  char first = 0;
  if (size > 0) {
    if (!WriteAll(fd.get(), std::string_view("\0", 1), 0) || fdatasync(fd.get()) != 0) {
      ThrowWriteError();
    }
    done(Step::kMarked);
    // Every byte but the first, which is kept for the end.
    off_t at = 0;
    const bool written = bytes.Produce([&](std::string_view piece) {
      if (at == 0 && !piece.empty()) {
        first = piece.front();
        piece.remove_prefix(1);
        at = 1;
      }
      if (!WriteAll(fd.get(), piece, at)) return false;
      at += static_cast<off_t>(piece.size());
      return true;
    });
    if (!written) ThrowWriteError();
    done(Step::kRestWritten);
  }
  if (ftruncate(fd.get(), size) != 0 || fsync(fd.get()) != 0) {
    ThrowWriteError();
  }
  done(Step::kCut);
  if (size > 0 && (!WriteAll(fd.get(), std::string_view(&first, 1), 0) || fsync(fd.get()) != 0)) {
    ThrowWriteError();
  }
  done(Step::kDone);
}

void ReplaceByRename(const std::string& path, const std::string& target,
                     const std::optional<struct stat>& old_file, const StreamedBytes& bytes) {
  TemporaryFile temp(FolderOf(target) + "/.quillforge-save-XXXXXX");
  if (!temp.created()) ThrowCreateError(path);
  if (old_file) {
    if (fchown(temp.fd(), old_file->st_uid, old_file->st_gid) != 0) {
      // Only root can give a file away; keeping the owner is a courtesy, not a condition.
    }
    if (fchmod(temp.fd(), old_file->st_mode & 07777) != 0) ThrowCreateError(path);
  } else {
    const mode_t mask = umask(0);
    umask(mask);
    if (fchmod(temp.fd(), kNewFileMode & ~mask) != 0) ThrowCreateError(path);
  }

  const bool written =
      bytes.Produce([&](std::string_view piece) { return WriteAll(temp.fd(), piece); });
  if (!written || fsync(temp.fd()) != 0 || !temp.Close()) ThrowWriteError();
  if (rename(temp.path().c_str(), target.c_str()) != 0) ThrowCreateError(path);
  temp.MarkRenamed();

  SyncFolder(FolderOf(target));
}

}  // namespace

void AtomicFileWriter::WriteText(const std::string& path, std::string_view text) {
  WriteStream(path, TextBytes(text));
}

void AtomicFileWriter::WriteStream(const std::string& path, const StreamedBytes& bytes) {
  if (HoldsControlCharacter(path)) ThrowCreateError(path, kControlCharacterReason);
  const std::optional<std::string> target = FollowLinks(path);
  if (!target) ThrowCreateError(path);  // a link loop, or a link that cannot be read

  struct stat existing {};
  if (stat(target->c_str(), &existing) != 0) {
    if (errno != ENOENT) ThrowCreateError(path);
    ReplaceByRename(path, *target, std::nullopt, bytes);
    return;
  }
  if (!S_ISREG(existing.st_mode)) ThrowCreateError(path, NotRegularFileReason(existing.st_mode));
  if ((existing.st_mode & kAnyWriteBit) == 0) ThrowCreateError(path, kReadOnlyFileReason);
  if (access(target->c_str(), W_OK) != 0) ThrowCreateError(path);
  if (RenameWouldChangeIdentity(*target, existing)) {
    WriteInPlace(path, *target, existing, bytes, after_step_);
  } else {
    ReplaceByRename(path, *target, existing, bytes);
  }
}

OutputFileError::OutputFileError(const std::string& path, const std::string& reason)
    : std::runtime_error("ﾌｧｲﾙ " + AbsolutePath(path) + " に書き出せません (" + reason + ")") {}

void WriteOutputFile(const std::string& path, std::string_view text) {
  WriteOutputFile(path, TextBytes(text));
}

void WriteOutputFile(const std::string& path, const StreamedBytes& bytes) {
  try {
    AtomicFileWriter().WriteStream(path, bytes);
  } catch (const FileCreateError& error) {
    throw OutputFileError(path, error.reason());
  } catch (const StreamWriteError& error) {
    throw OutputFileError(path, error.reason());
  }
}

}  // namespace quillforge
