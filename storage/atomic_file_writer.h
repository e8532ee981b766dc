// Writing the chart file so that a failed save never damages the file that was there before.
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "model/save_services.h"

namespace quillforge {

// Bytes to write that are made piece by piece, in order (a WAV as it is mixed), so that no
// whole copy of them is held: size() bytes in all.
class StreamedBytes {
 public:
  virtual ~StreamedBytes() = default;
  virtual std::uint64_t size() const = 0;
  // Hands every byte to put, in order, in pieces; once put returns false, stops and returns
  // false.
  virtual bool Produce(const std::function<bool(std::string_view)>& put) const = 0;
};

// Writes the text to a temporary file in the target's folder, flushes it to disk and renames it
// over the target. A symbolic link is followed, as a shell's ">" would: the file it names is
// replaced or, when missing, created in its own folder, and the link stays a link. A new file
// gets mode 0666 less the umask; an existing file keeps its permission bits. An existing file
// without any write permission is read-only for every user, root included, and is refused; so
// are anything but a regular file, a link loop and a name holding a control character. On any
// failure the old file is left as it was and no temporary file remains; the error's reason()
// says why (SystemErrorReason, or one of the reasons of our own beside it).
//
// Where a rename would change the file's identity, the file is written in place instead: when it
// has other hard links, belongs to another user or to a group the saver cannot give it, lies in a
// folder the saver may not write, or carries extended attributes (access lists among them). The
// new length is reserved on the disk first, so a full disk fails before a byte of the old content
// changes. A write in place interrupted at any moment (a kill, a power cut) leaves the old bytes,
// the new ones, or a file that begins with a NUL byte, which every reader of ours refuses, never
// a mix that reads as valid: the first byte becomes the NUL and is synced, then the rest of the
// text is written, the file cut to its length and synced, and only then the first byte is
// written and synced.
class AtomicFileWriter {
 public:
  // The steps of a write in place, each done (and synced where it says so) before the next.
  enum class InPlaceStep {
    kReserved,     // the new length reserved; the old bytes as they were
    kMarked,       // the first byte is the NUL, synced
    kRestWritten,  // every byte but the first is the new text's, the old length still there
    kCut,          // cut to the new length, synced
    kDone,         // the first byte written and synced: the new text
  };

  AtomicFileWriter() = default;
  // Calls `after_step` after each step of a write in place: a test stops there to see what an
  // interruption at that moment leaves.
  explicit AtomicFileWriter(void (*after_step)(InPlaceStep)) : after_step_(after_step) {}

  // Throws FileCreateError or StreamWriteError.
  void WriteText(const std::string& path, std::string_view text);
  // The same for bytes made as they are written; they must be exactly bytes.size().
  void WriteStream(const std::string& path, const StreamedBytes& bytes);

 private:
  void (*after_step_)(InPlaceStep) = nullptr;
};

// A file the user asked for that cannot be written (an export, a preview's WAV, an imported
// chart). The message names it by its absolute path and says why:
// "ﾌｧｲﾙ /songs/a.sm に書き出せません (ﾃﾞｨｽｸがいっぱいです)". The save keeps its own two texts.
class OutputFileError : public std::runtime_error {
 public:
  OutputFileError(const std::string& path, const std::string& reason);
};

// Writes the text as AtomicFileWriter does; either of its failures throws OutputFileError, and
// the old file stays as it was.
void WriteOutputFile(const std::string& path, std::string_view text);
void WriteOutputFile(const std::string& path, const StreamedBytes& bytes);

}  // namespace quillforge
