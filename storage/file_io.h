// The rules of system calls on files: a call interrupted by a signal is made again, a write goes
// on until every byte is written, and a rename is made durable by syncing its folder.
#pragma once

#include <sys/types.h>

#include <cerrno>
#include <optional>
#include <string>
#include <string_view>

namespace quillforge {

// Makes the call again for as long as it fails with EINTR (a signal arrived before it did
// anything) and returns its last result. For calls that fail with -1 and set errno.
template <class Call>
auto RetryInterrupted(Call call) {
  while (true) {
    const auto result = call();
    if (result != -1 || errno != EINTR) return result;
  }
}

// Writes every byte: at the file's position, or from offset `at` on. False with errno set where
// the file takes no more (a write of no bytes counts as ENOSPC).
bool WriteAll(int fd, std::string_view bytes, std::optional<off_t> at = std::nullopt);

// Makes a rename in the folder durable; the rename itself stands either way.
void SyncFolder(const std::string& folder);

}  // namespace quillforge
