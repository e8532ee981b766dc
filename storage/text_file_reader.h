// Reading a whole file that the user named, under a limit for its kind, without blocking on odd
// files; and the user's message when it cannot be read.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace quillforge {

// The largest file of each kind that is read; a larger one is refused unread.
// A chart file or a simfile: 64 MiB is about three million measures.
inline constexpr std::int64_t kLargestChartFile = std::int64_t{64} << 20;
// A journal holds a whole chart and the changes since, and no editor writes a larger one. A
// snapshot of the largest chart file (64 MiB, lines of at least 11 bytes there and 13 in the
// journal) is at most about 76 MiB; compaction lets a journal grow to twice its snapshot plus one
// more record of that size, about 230 MiB. Twice that still fits in the memory of any machine
// that runs the editor, and a 4 GiB file left by accident is refused at once instead of read.
inline constexpr std::int64_t kLargestJournalFile = std::int64_t{512} << 20;
// A music file: an hour and a half of CD-quality WAV.
inline constexpr std::int64_t kLargestMusicFile = std::int64_t{1} << 30;

enum class TextFileFault {
  kMissing,     // nothing by that name
  kCannotOpen,  // there, but not a regular file that can be read
  kTooLarge,    // above the limit
};

// The file's bytes as they are, or why there are none.
std::variant<std::string, TextFileFault> ReadTextFile(const std::string& path,
                                                      std::int64_t largest);

// Why the file at path cannot be read, looked at again after ReadTextFile said kCannotOpen: not
// a regular file (a folder, a FIFO, a device), or the system's reason for refusing it.
std::string CannotOpenReason(const std::string& path);

// The user's message for the fault, naming the file by its absolute path and the reason:
// "ﾌｧｲﾙ … を開けません (ﾌｫﾙﾀﾞです)", "ﾌｧｲﾙ … を開けません (ﾌｧｲﾙがありません)" or
// "ﾌｧｲﾙ … は大きすぎます (64 MiB まで)".
std::string TextFileFaultMessage(const std::string& path, TextFileFault fault,
                                 std::int64_t largest);

// The whole file, or nothing when no file is there; throws Error (constructed from the user's
// message) when it cannot be read or is larger than `largest`.
template <class Error>
std::optional<std::string> ReadUserFileIfThere(const std::string& path, std::int64_t largest) {
  std::variant<std::string, TextFileFault> read = ReadTextFile(path, largest);
  if (auto* text = std::get_if<std::string>(&read)) return std::move(*text);
  const TextFileFault fault = std::get<TextFileFault>(read);
  if (fault == TextFileFault::kMissing) return std::nullopt;
  throw Error(TextFileFaultMessage(path, fault, largest));
}

// The whole file; throws Error with the user's message when it is missing, cannot be read or is
// larger than `largest`.
template <class Error>
std::string ReadUserFile(const std::string& path, std::int64_t largest) {
  std::variant<std::string, TextFileFault> read = ReadTextFile(path, largest);
  if (auto* text = std::get_if<std::string>(&read)) return std::move(*text);
  throw Error(TextFileFaultMessage(path, std::get<TextFileFault>(read), largest));
}

}  // namespace quillforge
