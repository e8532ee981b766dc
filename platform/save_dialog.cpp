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

// The pattern listed, inside the last parentheses: "Text (*.TXT) (*.txt)" lists "*.txt".
QString ListedPattern(const QString& filter) {
  return filter.section('(', -1).section(')', 0, 0);
}

// "sm" for "*.sm"; empty for a pattern without one extension.
QString PatternExtension(const QString& pattern) {
  return pattern.startsWith(QStringLiteral("*.")) && !pattern.contains(' ') ? pattern.mid(2)
                                                                            : QString();
}

}  // namespace

SaveDialog::~SaveDialog() {
  delete dialog_;
}

void SaveDialog::ProposeFile(const QString& path) {
  file_name = QFileInfo(path).absoluteFilePath();
  const QString name = QFileInfo(path).fileName();
  for (int i = 0; i < filters.size(); ++i) {
    if (QDir::match(ListedPattern(filters[i]), name)) {
      filter_index = i;
      return;
    }
  }
}

void SaveDialog::UseExtensionOf(int index) {
  if (adds_filter_extension && index >= 0 && index < filters.size()) {
    dialog_->setDefaultSuffix(PatternExtension(ListedPattern(filters[index])));
  }
}

std::optional<std::string> SaveDialog::Execute() {
  if (!dialog_) {
    dialog_ = new QFileDialog(parent_);
    dialog_->setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite |
                        QFileDialog::HideNameFilterDetails);
    dialog_->setAcceptMode(QFileDialog::AcceptSave);
    dialog_->setFileMode(QFileDialog::AnyFile);
    QObject::connect(dialog_, &QFileDialog::filterSelected, dialog_, [this](const QString& selected) {
      UseExtensionOf(FilterIndexOf(filters, selected));
    });
  }
  QFileDialog& dialog = *dialog_;
  dialog.setWindowTitle(title);
  dialog.setNameFilters(filters);
  if (filter_index >= 0 && filter_index < filters.size()) {
    dialog.selectNameFilter(filters[filter_index]);
  }
  UseExtensionOf(filter_index);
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
