// The formats' file-name extensions.
#include "formats/simfile_format.h"

#include <array>

namespace quillforge {
namespace {

constexpr std::array<SimfileFormat, 3> kFormats{SimfileFormat::kSm, SimfileFormat::kSsc,
                                                SimfileFormat::kDwi};

char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

std::string_view FormatExtension(SimfileFormat format) {
  switch (format) {
    case SimfileFormat::kSm:
      return "sm";
    case SimfileFormat::kSsc:
      return "ssc";
    case SimfileFormat::kDwi:
      return "dwi";
  }
  return "";
}

std::optional<SimfileFormat> FormatOfFileName(std::string_view name) {
  for (const SimfileFormat format : kFormats) {
    const std::string_view extension = FormatExtension(format);
    if (name.size() < extension.size() + 1) continue;
    const std::string_view tail = name.substr(name.size() - extension.size() - 1);
    if (tail.front() != '.') continue;
    bool same = true;
    for (std::size_t i = 0; i < extension.size(); ++i) same &= Lower(tail[i + 1]) == extension[i];
    if (same) return format;
  }
  return std::nullopt;
}

}  // namespace quillforge
