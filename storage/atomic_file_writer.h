// Writing the chart file so that a failed save never damages the file that was there before.
#pragma once

#include <string>
#include <string_view>

#include "model/save_services.h"

namespace quillforge {

// Writes the text to a temporary file in the target's folder, flushes it to disk and renames it
// over the target. A symbolic link is followed, as a shell's ">" would: the file it names is
// replaced or, when missing, created in its own folder, and the link stays a link. A new file
// gets mode 0666 less the umask; an existing file keeps its permission bits. An existing file
// without any write permission is read-only for every user, root included, and is refused; so
// are anything but a regular file, a link loop and a name holding a control character. On any
// failure the old file is left as it was and no temporary file remains.
//
// Where a rename would change the file's identity, the file is written in place instead: when it
// has other hard links, belongs to another user or to a group the saver cannot give it, lies in a
// folder the saver may not write, or carries extended attributes (access lists among them). The
// new length is reserved on the disk first, so a full disk fails before a byte of the old content
// changes; then the text is written, the file cut to its length and synced.
class AtomicFileWriter : public TextFileWriter {
 public:
  void WriteText(const std::string& path, std::string_view text) override;
};

}  // namespace quillforge
