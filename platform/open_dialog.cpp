// The open dialog on QFileDialog.
#include "platform/open_dialog.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>

#include "platform/file_dialog_completions.h"

namespace quillforge::platform {

// Asks for one existing file through a Qt dialog that is created on the first run and set up
// afresh on each. The parent may destroy that dialog first; the QPointer is then null, so deleting
// it here does nothing and the next run makes a new one.
OpenDialog::~OpenDialog() {
  delete dialog_;
}

std::optional<std::string> OpenDialog::Execute(const QString& folder) {
  if (!dialog_) {
    dialog_ = new QFileDialog(parent_);
    dialog_->setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::HideNameFilterDetails);
    dialog_->setAcceptMode(QFileDialog::AcceptOpen);
    dialog_->setFileMode(QFileDialog::ExistingFile);
  }
  QFileDialog& dialog = *dialog_;
  dialog.setWindowTitle(title);
  dialog.setNameFilters(filters);
  // Whatever was done in a cancelled run is forgotten.
  dialog.setDirectory(folder.isEmpty() ? QDir::currentPath() : folder);
  dialog.selectFile(QString());
  int answer = QDialog::Rejected;
  {
    // The scope ends this object as soon as exec returns, before the answer is used.
    const CompletionsForOneRun completions(dialog);
    answer = dialog.exec();
  }
  if (answer != QDialog::Accepted) return std::nullopt;
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty()) return std::nullopt;
  return QFile::encodeName(chosen.front()).toStdString();
}

}  // namespace quillforge::platform
