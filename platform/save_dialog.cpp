// The save dialog on QFileDialog.
#include "platform/save_dialog.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>

namespace quillforge::platform {
namespace {

// With the details hidden the dialog reports the shortened description, which begins the entry
// it came from.
int FilterIndexOf(const QStringList& filters, const QString& selected) {
  const int exact = static_cast<int>(filters.indexOf(selected));
  if (exact >= 0) return exact;
  for (int i = 0; i < filters.size(); ++i) {
    if (filters[i].startsWith(selected)) return i;
  }
  return 0;
}

}  // namespace

SaveDialog::~SaveDialog() {
  delete dialog_;
}

std::optional<std::string> SaveDialog::Execute() {
  if (!dialog_) {
    dialog_ = new QFileDialog(parent_);
    dialog_->setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite |
                        QFileDialog::HideNameFilterDetails);
    dialog_->setAcceptMode(QFileDialog::AcceptSave);
    dialog_->setFileMode(QFileDialog::AnyFile);
  }
  QFileDialog& dialog = *dialog_;
  dialog.setWindowTitle(title);
  dialog.setNameFilters(filters);
  if (filter_index >= 0 && filter_index < filters.size()) {
    dialog.selectNameFilter(filters[filter_index]);
  }
  // Whatever was done in a cancelled run is forgotten.
  const QFileInfo last(file_name);
  dialog.setDirectory(last.isAbsolute() ? last.absolutePath() : QDir::currentPath());
  dialog.selectFile(last.fileName());

  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty()) return std::nullopt;
  file_name = chosen.front();
  filter_index = FilterIndexOf(filters, dialog.selectedNameFilter());
  return QFile::encodeName(file_name).toStdString();
}

}  // namespace quillforge::platform
