// The chart file write: temporary file, fsync, rename.
#include "storage/atomic_file_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <optional>

namespace quillforge {

namespace {

// A new file gets what a plain create would give it: read-write for all, less the umask.
constexpr mode_t kNewFileMode = 0666;
constexpr mode_t kAnyWriteBit = S_IWUSR | S_IWGRP | S_IWOTH;

// Closes the temporary file and removes it unless the rename has taken it over.
class TemporaryFile {
 public:
  explicit TemporaryFile(std::string path_template) : path_(std::move(path_template)) {
    fd_ = mkstemp(path_.data());
  }
  ~TemporaryFile() {
    if (fd_ >= 0) close(fd_);
    if (!renamed_ && fd_ != kNotCreated) unlink(path_.c_str());
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  bool created() const { return fd_ >= 0; }
  int fd() const { return fd_; }
  const std::string& path() const { return path_; }
  // Closes the file; a failure here can mean that buffered data never reached the disk.
  bool Close() {
    const int fd = fd_;
    fd_ = kClosed;
    return close(fd) == 0;
  }
  void MarkRenamed() { renamed_ = true; }

 private:
  static constexpr int kNotCreated = -1;
  static constexpr int kClosed = -2;
  std::string path_;
  int fd_ = kNotCreated;
  bool renamed_ = false;
};

// The file that is really written: a symbolic link is followed to the file it names.
std::string ResolveTarget(const std::string& path) {
  char resolved[PATH_MAX];
  if (realpath(path.c_str(), resolved) != nullptr) return resolved;
  return path;  // Nothing there yet (or a dangling link): the path itself is created.
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

bool WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = write(fd, text.data(), text.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace

void AtomicFileWriter::WriteText(const std::string& path, std::string_view text) {
  const std::string target = ResolveTarget(path);

  struct stat existing {};
  std::optional<struct stat> old_file;
  if (stat(target.c_str(), &existing) == 0) {
    const bool writable =
        (existing.st_mode & kAnyWriteBit) != 0 && access(target.c_str(), W_OK) == 0;
    if (!S_ISREG(existing.st_mode) || !writable) throw FileCreateError(path);
    old_file = existing;
  }

  TemporaryFile temp(FolderOf(target) + "/.quillforge-save-XXXXXX");
  if (!temp.created()) throw FileCreateError(path);
  if (old_file) {
    if (fchown(temp.fd(), old_file->st_uid, old_file->st_gid) != 0) {
      // Only root can give a file away; keeping the owner is a courtesy, not a condition.
    }
    if (fchmod(temp.fd(), old_file->st_mode & 07777) != 0) throw FileCreateError(path);
  } else {
    const mode_t mask = umask(0);
    umask(mask);
    if (fchmod(temp.fd(), kNewFileMode & ~mask) != 0) throw FileCreateError(path);
  }

  if (!WriteAll(temp.fd(), text) || fsync(temp.fd()) != 0 || !temp.Close()) {
    throw StreamWriteError();
  }
  if (rename(temp.path().c_str(), target.c_str()) != 0) throw FileCreateError(path);
  temp.MarkRenamed();

  // Make the rename itself durable; the new content is already in place either way.
  const int folder = open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY);
  if (folder >= 0) {
    fsync(folder);
    close(folder);
  }
}

}  // namespace quillforge
