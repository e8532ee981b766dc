// The chart file reader: the line grammar's faults as the user reads them, and the file access.
#include "storage/chart_file_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

namespace quillforge {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

const char* FaultText(MeasureLineFault fault) {
  switch (fault) {
    case MeasureLineFault::kNoHash:
      return "行が # で始まっていません";
    case MeasureLineFault::kNoNumber:
      return "# の後に小節番号がありません";
    case MeasureLineFault::kNumberOutOfRange:
      return "小節番号は 1 から 2147483647 まででなければなりません";
    case MeasureLineFault::kNoColon:
      return "小節番号の後に : がありません";
    case MeasureLineFault::kBadStepCount:
      return "ｽﾃｯﾌﾟは 4, 8, 16 桁のいずれかでなければなりません";
    case MeasureLineFault::kBadStepChar:
      return "ｽﾃｯﾌﾟに16進数でない文字があります";
  }
  return "";
}

std::string FullPath(const std::string& path) {
  std::error_code ignored;
  const std::filesystem::path full = std::filesystem::absolute(path, ignored);
  return full.empty() ? path : full.string();
}

ChartFileError CannotOpen(const std::string& path) {
  return ChartFileError("ﾌｧｲﾙ " + FullPath(path) + " を開けません");
}

ChartFileError TooLarge(const std::string& path) {
  return ChartFileError("ﾌｧｲﾙ " + FullPath(path) + " は大きすぎます (64 MiB まで)");
}

// Closes the descriptor however the read ends.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

ChartLines ParseChartFileText(std::string_view text, const std::string& path) {
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
    text.remove_prefix(kByteOrderMark.size());
  }
  ChartLines lines;
  std::size_t line_number = 0;
  while (!text.empty()) {
    ++line_number;
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) continue;
    const auto decoded = DecodeMeasureLine(line);
    if (const auto* fault = std::get_if<MeasureLineFault>(&decoded)) {
      throw ChartFileError("ﾌｧｲﾙ " + path + " の " + std::to_string(line_number) +
                           " 行目: " + FaultText(*fault));
    }
    lines.emplace_back(line);
  }
  return lines;
}

ChartLines ReadChartFile(const std::string& path) {
  // Non-blocking, so that a FIFO cannot hold the editor up before it is refused.
  const Descriptor file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  struct stat info {};
  if (file.get() < 0 || fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
    throw CannotOpen(path);
  }
  if (info.st_size > kLargestChartFile) throw TooLarge(path);
  // One byte more than the file holds, so that the end shows without growing the buffer.
  std::string text(static_cast<std::size_t>(info.st_size) + 1, '\0');
  std::size_t filled = 0;
  while (true) {
    if (filled == text.size()) text.resize(text.size() * 2);  // the file grew meanwhile
    const ssize_t got = read(file.get(), text.data() + filled, text.size() - filled);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throw CannotOpen(path);
    if (got == 0) break;
    filled += static_cast<std::size_t>(got);
    if (static_cast<std::int64_t>(filled) > kLargestChartFile) throw TooLarge(path);
  }
  text.resize(filled);
  return ParseChartFileText(text, FullPath(path));
}

}  // namespace quillforge
