// The formats' file-name extensions, from the format table.
#include "formats/simfile_format.h"

#include "formats/format_table.h"

namespace quillforge {
namespace {

char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

std::string_view FormatExtension(SimfileFormat format) {
  return RowOf(format).extension.value;
}

bool FormatHasEscapes(SimfileFormat format) {
  return RowOf(format).escapes.value;
}

std::optional<SimfileFormat> FormatOfFileName(std::string_view name) {
  for (const FormatRow& row : FormatRows()) {
    const std::string_view extension = row.extension.value;
    // A name shorter than the dot and the extension would make the subtraction in the next step
    // wrap around, since sizes are unsigned.
    if (name.size() < extension.size() + 1) continue;
    const std::string_view tail = name.substr(name.size() - extension.size() - 1);
    if (tail.front() != '.') continue;
    bool same = true;
    // Only the name's letters are lowered, so the table must hold its extensions in lower case:
    // "SONG.SSC" matches "ssc" letter by letter after the dot.
    for (std::size_t i = 0; i < extension.size(); ++i) same &= Lower(tail[i + 1]) == extension[i];
    if (same) return row.format.value;
  }
  return std::nullopt;
}

}  // namespace quillforge
