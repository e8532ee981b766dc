// The whole-file read: stat through the open descriptor, then read to the end.
#include "storage/text_file_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "storage/file_io.h"
#include "storage/file_paths.h"
#include "storage/system_error_text.h"
#include "storage/unique_fd.h"

namespace quillforge {

std::variant<std::string, TextFileFault> ReadTextFile(const std::string& path,
                                                      std::int64_t largest) {
  // Non-blocking, so that a FIFO cannot hold the program up before it is refused.
  const UniqueFd file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (!file.valid() && errno == ENOENT) return TextFileFault::kMissing;
  struct stat info {};
  if (!file.valid() || fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
    return TextFileFault::kCannotOpen;
  }
  if (info.st_size > largest) return TextFileFault::kTooLarge;
  // One byte more than the file holds, so that the end shows without growing the buffer.
  std::string text(static_cast<std::size_t>(info.st_size) + 1, '\0');
  std::size_t filled = 0;
  while (true) {
    if (filled == text.size()) text.resize(text.size() * 2);  // the file grew meanwhile
    const ssize_t got = RetryInterrupted(
        [&] { return read(file.get(), text.data() + filled, text.size() - filled); });
    if (got < 0) return TextFileFault::kCannotOpen;
    if (got == 0) break;
    filled += static_cast<std::size_t>(got);
    if (static_cast<std::int64_t>(filled) > largest) return TextFileFault::kTooLarge;
  }
  text.resize(filled);
  return text;
}

std::string CannotOpenReason(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return SystemErrorReason(errno);
  if (!S_ISREG(info.st_mode)) return NotRegularFileReason(info.st_mode);
  const UniqueFd file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (!file.valid()) return SystemErrorReason(errno);
  return "読めません";
}

std::string TextFileFaultMessage(const std::string& path, TextFileFault fault,
                                 std::int64_t largest) {
  std::string message = "ﾌｧｲﾙ ";
  message.append(AbsolutePath(path));
  switch (fault) {
    case TextFileFault::kMissing:
      return message.append(" を開けません (").append(kMissingFileReason).append(")");
    case TextFileFault::kCannotOpen:
      return message.append(" を開けません (").append(CannotOpenReason(path)).append(")");
    case TextFileFault::kTooLarge:
      break;
  }
  return message.append(" は大きすぎます (")
      .append(std::to_string(largest >> 20))
      .append(" MiB まで)");
}

}  // namespace quillforge
