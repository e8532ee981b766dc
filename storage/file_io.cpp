// The whole write and the folder sync.
#include "storage/file_io.h"

#include <fcntl.h>
#include <unistd.h>

#include "storage/unique_fd.h"

namespace quillforge {

bool WriteAll(int fd, std::string_view bytes, std::optional<off_t> at) {
  while (!bytes.empty()) {
    const ssize_t written = RetryInterrupted([&] {
      return at ? pwrite(fd, bytes.data(), bytes.size(), *at)
                : write(fd, bytes.data(), bytes.size());
    });
    // A write of 0 bytes sets no errno, so one is given here for callers that report it.
    if (written <= 0) {
      if (written == 0) errno = ENOSPC;
      return false;
    }
    // After a short write, say 4 of 10 bytes, the next turn sends the other 6. pwrite leaves the
    // file position alone, so the offset is moved by hand.
    bytes.remove_prefix(static_cast<std::size_t>(written));
    if (at) *at += written;
  }
  return true;
}

void SyncFolder(const std::string& folder) {
  const UniqueFd fd(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.valid()) fsync(fd.get());
}

}  // namespace quillforge
