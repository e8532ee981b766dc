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

std::optional<std::string> SaveDialog::Execute() {
  QFileDialog dialog(parent_, title);
  dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite |
                    QFileDialog::HideNameFilterDetails);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilters(filters);
  if (filter_index >= 0 && filter_index < filters.size()) {
    dialog.selectNameFilter(filters[filter_index]);
  }
  if (adds_filter_extension) {
    const auto use_extension_of = [this, &dialog](int index) {
      if (index >= 0 && index < filters.size()) {
        dialog.setDefaultSuffix(PatternExtension(ListedPattern(filters[index])));
      }
    };
    use_extension_of(filter_index);
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [this, use_extension_of](const QString& selected) {
                       use_extension_of(FilterIndexOf(filters, selected));
                     });
  }
  const QFileInfo last(file_name);
  if (last.isAbsolute()) dialog.setDirectory(last.absolutePath());
  dialog.selectFile(last.fileName());

  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty()) return std::nullopt;
  file_name = chosen.front();
  filter_index = FilterIndexOf(filters, dialog.selectedNameFilter());
  return QFile::encodeName(file_name).toStdString();
}

}  // namespace quillforge::platform
