// The text rules every reader of a user's file shares: the byte-order mark, ASCII letter case,
// padding, and how a message names one line of a file.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quillforge {

// A UTF-8 byte-order mark, which an editor may put at the start of a text file.
inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// How many bytes of byte-order mark the text starts with: its length, or 0.
std::size_t ByteOrderMarkLength(std::string_view text);

// Whether the two are the same but for the case of the ASCII letters A to Z.
bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b);

// The spaces and tabs at both ends taken off: what a line of a settings file is padded with.
std::string_view TrimSpacesAndTabs(std::string_view text);

// The user's message about one line of a file: "ﾌｧｲﾙ <path> の <line> 行目: <what>".
std::string FileLineMessage(std::string_view path, std::size_t line, std::string_view what);

}  // namespace quillforge
