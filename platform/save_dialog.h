// The save dialog: asks for the file to save to and remembers the last confirmed choice.
#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <stdexcept>
#include <string>

#include "model/save_services.h"

class QFileDialog;
class QWidget;

namespace quillforge::platform {

// A file name chosen in the dialog that does not name the file the user saw.
class UnshowableNameError : public std::runtime_error {
 public:
  explicit UnshowableNameError(const QString& path);
};

// Runs Qt's own file dialog (the same on every desktop). Each filter is "description (pattern)";
// with the details hidden, "Text (*.TXT) (*.txt)" shows "Text (*.TXT)" and lists *.txt.
// Overwrites without a question and, unless told to, adds no extension.
class SaveDialog : public SaveFileDialog {
 public:
  SaveDialog() = default;
  SaveDialog(const SaveDialog&) = delete;
  SaveDialog& operator=(const SaveDialog&) = delete;
  ~SaveDialog() override;

  QString title;
  // The last confirmed full path; before that the name to propose.
  QString file_name;
  QStringList filters;
  // 0-based index into filters of the entry to preselect; the last confirmed one.
  int filter_index = 0;
  // Whether a name typed without an extension gets that of the chosen filter's pattern
  // ("*.sm" gives ".sm").
  bool adds_filter_extension = false;

  void SetParent(QWidget* parent) { parent_ = parent; }

  // Proposes this file next time, with the first filter that lists it, if any; the file it
  // proposes already keeps its filter.
  void ProposeFile(const QString& path);
  // The same for a path as the system named it, in whatever bytes: when the dialog comes back
  // with the proposal unchanged, Execute returns these bytes, even where the name cannot be
  // shown exactly (bytes that are not UTF-8).
  void ProposeFile(const std::string& system_path);

  // The full path chosen, in the local file-name encoding; a cancel leaves everything as it was.
  // The dialog opens in the folder of the last confirmed path, before that in the current one.
  // A name chosen that holds a character the dialog could not show (its bytes are not UTF-8,
  // picked in the listing) would name another file: it throws UnshowableNameError instead.
  std::optional<std::string> Execute() override;

 private:
  // Gives names typed without an extension the extension of filter `index`, where asked to.
  void UseExtensionOf(int index);

  QWidget* parent_ = nullptr;
  // The proposal as the system named it, and as the dialog shows it; empty without one.
  std::string proposed_path_;
  QString proposed_name_;
  // One Qt dialog from the first run on, owned by the parent: a new one each time renders its
  // icons anew into Qt's pixmap cache (about 20 kB an opening, up to the cache's 10 MB).
  QPointer<QFileDialog> dialog_;
};

}  // namespace quillforge::platform
