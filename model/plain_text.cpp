// The shared text rules.
#include "model/plain_text.h"

namespace quillforge {
namespace {

// Compares, trims and measures text byte by byte, without regard to the locale, and builds the
// message that names a file's line.
char AsciiLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

std::size_t ByteOrderMarkLength(std::string_view text) {
  return text.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
}

// Bytes outside A to Z must match exactly, those of non-ASCII letters included.
bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

// The result is a view into the caller's text and must not outlive it; text of padding alone gives
// an empty view.
std::string_view TrimSpacesAndTabs(std::string_view text) {
  const auto padding = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && padding(text.front())) text.remove_prefix(1);
  while (!text.empty() && padding(text.back())) text.remove_suffix(1);
  return text;
}

std::string FileLineMessage(std::string_view path, std::size_t line, std::string_view what) {
  std::string message = "ﾌｧｲﾙ ";
  message.append(path).append(" の ").append(std::to_string(line)).append(" 行目: ").append(what);
  return message;
}

}  // namespace quillforge
