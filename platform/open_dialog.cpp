// The open dialog on QFileDialog.
#include "platform/open_dialog.h"

#include <QFile>
#include <QFileDialog>

namespace quillforge::platform {

std::optional<std::string> OpenDialog::Execute(const QString& folder) {
  QFileDialog dialog(parent_, title);
  dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::HideNameFilterDetails);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilters(filters);
  if (!folder.isEmpty()) dialog.setDirectory(folder);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty()) return std::nullopt;
  return QFile::encodeName(chosen.front()).toStdString();
}

}  // namespace quillforge::platform
