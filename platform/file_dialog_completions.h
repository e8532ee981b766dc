// Keeps a file dialog's list of completed names from showing after the dialog has closed.
#pragma once

class QFileDialog;

namespace quillforge::platform {

// Qt's file dialog completes a typed name again when the folder's listing arrives, which on a
// slow disk or a busy machine can be after the dialog has closed: the list would then stand on
// the screen alone. Qt completes only for a completer that still has its field, so for the
// life of this object the dialog's name fields have their completers, and afterwards they let
// go of them (a field takes its completer back when it next has the focus).
class CompletionsForOneRun {
 public:
  explicit CompletionsForOneRun(QFileDialog& dialog);
  ~CompletionsForOneRun();
  CompletionsForOneRun(const CompletionsForOneRun&) = delete;
  CompletionsForOneRun& operator=(const CompletionsForOneRun&) = delete;

 private:
  QFileDialog& dialog_;
};

}  // namespace quillforge::platform
