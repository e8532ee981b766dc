// The save dialog on QFileDialog.
#include "platform/save_dialog.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>

#include "platform/file_dialog_completions.h"

namespace quillforge::platform {
namespace {

// With the details hidden the dialog reports the shortened description, which begins the entry
// it came from.
int FilterIndexOf(const QStringList& filters, const QString& selected) {
  // An exact match goes first, because a shortened text may also begin another entry.
  const int exact = static_cast<int>(filters.indexOf(selected));
  if (exact >= 0) return exact;
  for (int i = 0; i < filters.size(); ++i) {
    // "Text (*.TXT)" finds "Text (*.TXT) (*.txt)"; of several entries with the same beginning the
    // first wins.
    if (filters[i].startsWith(selected)) return i;
  }
  return 0;
}

// The pattern listed, inside the last parentheses: "Text (*.TXT) (*.txt)" lists "*.txt".
QString ListedPattern(const QString& filter) {
  // Section -1 is what follows the last opening parenthesis; the second call cuts it at the
  // closing one.
  return filter.section('(', -1).section(')', 0, 0);
}

// "sm" for "*.sm"; empty for a pattern without one extension.
QString PatternExtension(const QString& pattern) {
  // "*.a *.b" has a space and "*" has no dot, so both give an empty extension.
  return pattern.startsWith(QStringLiteral("*.")) && !pattern.contains(' ') ? pattern.mid(2)
                                                                            : QString();
}

}  // namespace

UnshowableNameError::UnshowableNameError(const QString& path)
    : std::runtime_error(("ﾌｧｲﾙ名 " + path +
                          " には表示できない文字があるので, その名前では保存できません.\n"
                          "別の名前を入力してください")
                             .toStdString()) {}

// If the parent has already destroyed the dialog, the QPointer is null and this does nothing.
SaveDialog::~SaveDialog() {
  delete dialog_;
}

// Works on the raw bytes and decodes them only for showing, since decoding may lose some. The
// other overload clears the remembered proposal, so both halves are set after that call.
void SaveDialog::ProposeFile(const std::string& system_path) {
  std::string absolute = system_path;
  if (!absolute.empty() && absolute.front() != '/') {
    absolute = QFile::encodeName(QDir::currentPath()).toStdString() + "/" + absolute;
  }
  ProposeFile(QFile::decodeName(absolute.c_str()));
  proposed_path_ = std::move(absolute);
  proposed_name_ = file_name;
}

void SaveDialog::ProposeFile(const QString& path) {
  proposed_path_.clear();
  proposed_name_.clear();
  const QString absolute = QFileInfo(path).absoluteFilePath();
  // The file proposed already keeps the filter it goes with, one the user chose too.
  if (absolute == file_name) return;
  file_name = absolute;
  // Without a matching pattern filter_index stays as it was.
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
    // A pattern without a single extension gives an empty suffix, which also clears the one an
    // earlier filter set.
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
    // Connected once, when the dialog is made, because the dialog is reused. The captured this
    // stays valid, as the destructor deletes the dialog.
    QObject::connect(
        dialog_, &QFileDialog::filterSelected, dialog_,
        [this](const QString& selected) { UseExtensionOf(FilterIndexOf(filters, selected)); });
  }
  QFileDialog& dialog = *dialog_;
  dialog.setWindowTitle(title);
  dialog.setNameFilters(filters);
  if (filter_index >= 0 && filter_index < filters.size()) {
    dialog.selectNameFilter(filters[filter_index]);
  }
  // Sets the suffix for the preselected filter; the connection above covers the filters the user
  // picks later.
  UseExtensionOf(filter_index);
  // Whatever was done in a cancelled run is forgotten.
  const QFileInfo last(file_name);
  dialog.setDirectory(last.isAbsolute() ? last.absolutePath() : QDir::currentPath());
  dialog.selectFile(last.fileName());

  int answer = QDialog::Rejected;
  {
    const CompletionsForOneRun completions(dialog);
    answer = dialog.exec();
  }
  if (answer != QDialog::Accepted) return std::nullopt;
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty()) return std::nullopt;
  // Choices are stored only after the dialog was accepted, so a cancel changes none of them.
  filter_index = FilterIndexOf(filters, dialog.selectedNameFilter());
  // Must come before the replacement-character test: a proposal with undecodable bytes is shown
  // with that character, yet its real bytes are known. The proposal is kept, so the next run can
  // return it too.
  if (!proposed_path_.empty() && chosen.front() == proposed_name_) return proposed_path_;
  if (chosen.front().contains(QChar::ReplacementCharacter)) {
    throw UnshowableNameError(chosen.front());
  }
  file_name = chosen.front();
  // Another name was confirmed, so the old bytes must not be returned for it later.
  proposed_path_.clear();
  proposed_name_.clear();
  return QFile::encodeName(file_name).toStdString();
}

}  // namespace quillforge::platform
