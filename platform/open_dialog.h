// The open dialog: asks for an existing file to read.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <string>

class QWidget;

namespace quillforge::platform {

// Runs Qt's own file dialog (the same on every desktop) for one existing file. Filters are
// written as for SaveDialog: "description (shown pattern) (pattern)".
class OpenDialog {
 public:
  QString title;
  QStringList filters;

  void SetParent(QWidget* parent) { parent_ = parent; }

  // The full path chosen, in the local file-name encoding, or nothing on a cancel. The dialog
  // starts in folder (the current folder when it is empty).
  std::optional<std::string> Execute(const QString& folder);

 private:
  QWidget* parent_ = nullptr;
};

}  // namespace quillforge::platform
