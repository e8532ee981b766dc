// The save dialog: asks for the file to save to and remembers the last confirmed choice.
#pragma once

#include <QString>
#include <QStringList>

#include "model/save_services.h"

class QWidget;

namespace quillforge::platform {

// Runs Qt's own file dialog (the same on every desktop). Each filter is "description (pattern)";
// with the details hidden, "Text (*.TXT) (*.txt)" shows "Text (*.TXT)" and lists *.txt.
// Overwrites without a question and, unless told to, adds no extension.
class SaveDialog : public SaveFileDialog {
 public:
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

  // Proposes this file next time, with the first filter that lists it, if any.
  void ProposeFile(const QString& path);

  // The full path chosen, in the local file-name encoding; a cancel leaves everything as it was.
  std::optional<std::string> Execute() override;

 private:
  QWidget* parent_ = nullptr;
};

}  // namespace quillforge::platform
