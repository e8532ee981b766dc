// The open dialog: asks for an existing file to read.
#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <optional>
#include <string>

class QFileDialog;
class QWidget;

namespace quillforge::platform {

// Runs Qt's own file dialog (the same on every desktop) for one existing file. Filters are
// written as for SaveDialog: "description (shown pattern) (pattern)".
class OpenDialog {
 public:
  OpenDialog() = default;
  OpenDialog(const OpenDialog&) = delete;
  OpenDialog& operator=(const OpenDialog&) = delete;
  ~OpenDialog();

  QString title;
  QStringList filters;

  void SetParent(QWidget* parent) { parent_ = parent; }

  // The full path chosen, in the local file-name encoding, or nothing on a cancel. The dialog
  // starts in folder (the current folder when it is empty).
  std::optional<std::string> Execute(const QString& folder);

 private:
  QWidget* parent_ = nullptr;
  // One Qt dialog from the first run on, as the save dialog keeps its own: a new one each time
  // would fill Qt's pixmap cache with its icons.
  QPointer<QFileDialog> dialog_;
};

}  // namespace quillforge::platform
