// Paths as the program names files: the folder a file lies in, and the absolute form.
#pragma once

#include <string>

namespace quillforge {

// The folder part of a path: "." for a bare name, "/" for a file at the root.
std::string FolderOf(const std::string& path);

// The path made absolute against the current folder, without resolving links; the path itself
// where that fails. Messages and journals name files this way, since the next start may run in
// another folder.
std::string AbsolutePath(const std::string& path);

}  // namespace quillforge
