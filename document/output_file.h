// A file a command writes for the user (the overview's picture), with the chart file's safe
// replace.
#pragma once

#include <string>
#include <string_view>

namespace quillforge {

// Throws OutputFileError, which names the file by its absolute path and says why; the old file
// stays as it was.
void WriteCommandOutput(const std::string& path, std::string_view bytes);

}  // namespace quillforge
