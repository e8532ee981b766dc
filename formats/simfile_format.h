// The three formats a chart is exported to, and how a file name says which one it is.
#pragma once

#include <optional>
#include <string_view>

namespace quillforge {

enum class SimfileFormat { kSm, kSsc, kDwi };

// ".sm", ".ssc" or ".dwi", in any case, at the end of the name; nothing for any other name.
std::optional<SimfileFormat> FormatOfFileName(std::string_view name);

// The extension written for the format, without its dot: "sm", "ssc", "dwi".
std::string_view FormatExtension(SimfileFormat format);

// Whether the format reads a backslash as an escape: .sm and .ssc do, .dwi takes it literally.
bool FormatHasEscapes(SimfileFormat format);

}  // namespace quillforge
