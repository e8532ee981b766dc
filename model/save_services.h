// What saving a chart needs of the window: a dialog that names the file; and the two failures of
// the file write.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>

namespace quillforge {

// Asks the user for the file to save to.
class SaveFileDialog {
 public:
  virtual ~SaveFileDialog() = default;
  // The full path the user confirmed, or nothing when the dialog was cancelled.
  virtual std::optional<std::string> Execute() = 0;
};

// The file cannot be created or opened for writing. The message names the full path. The
// reason says why in the user's words, for messages of their own; the save's text has none.
class FileCreateError : public std::runtime_error {
 public:
  explicit FileCreateError(const std::string& path, std::string reason = {});
  const std::string& reason() const { return reason_; }

 private:
  std::string reason_;
};

// Fewer bytes reached the file than the text holds, for example on a full disk; with the reason
// as for FileCreateError.
class StreamWriteError : public std::runtime_error {
 public:
  explicit StreamWriteError(std::string reason = {});
  const std::string& reason() const { return reason_; }

 private:
  std::string reason_;
};

}  // namespace quillforge
