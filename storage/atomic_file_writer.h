// Writing the chart file so that a failed save never damages the file that was there before.
#pragma once

#include <string>
#include <string_view>

#include "model/save_services.h"

namespace quillforge {

// Writes the text to a temporary file in the target's folder, flushes it to disk and renames it
// over the target. A symbolic link is followed and the file it points to is replaced; an existing
// file keeps its permission bits. An existing file without any write permission is read-only for
// every user, root included, and is refused. On any failure the old file is left as it was and no
// temporary file remains.
class AtomicFileWriter : public TextFileWriter {
 public:
  void WriteText(const std::string& path, std::string_view text) override;
};

}  // namespace quillforge
