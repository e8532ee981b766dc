// The export's dialog, form and box in the window.
#include "ui/chart_exporter.h"

#include <QStringList>
#include <algorithm>
#include <array>

#include "platform/message_dialog.h"
#include "ui/export_form.h"

namespace quillforge {
namespace {

inline const QString kExportTitle = QStringLiteral("脚譜の書き出し");
// Each filter shows the text before its last parentheses and lists the pattern inside them;
// the order is that of kFilterFormats.
inline const QStringList kExportFilters{QStringLiteral("StepMania (*.sm) (*.sm)"),
                                        QStringLiteral("StepMania 5 (*.ssc) (*.ssc)"),
                                        QStringLiteral("DWI (*.dwi) (*.dwi)")};
// Indexed by the dialog's filter_index, so a format added here needs its filter at the same
// position in kExportFilters.
constexpr std::array<SimfileFormat, 3> kFilterFormats{SimfileFormat::kSm, SimfileFormat::kSsc,
                                                      SimfileFormat::kDwi};

}  // namespace

// The dialog is set up once and kept as a member, so its state, such as the filter index, carries
// over from one export to the next.
WindowExportQuestions::WindowExportQuestions(QWidget* parent) : parent_(parent) {
  dialog.title = kExportTitle;
  dialog.filters = kExportFilters;
  dialog.adds_filter_extension = true;
  dialog.SetParent(parent);
}

// A proposal overrides the dialog's remembered state only in what it holds: without a format the
// filter stays as it was, and without a proposal nothing is changed.
std::optional<ExportChoice> WindowExportQuestions::AskFile(
    const std::optional<ExportProposal>& proposal) {
  if (proposal) {
    dialog.ProposeFile(proposal->path);
    if (proposal->format) {
      // The position in kFilterFormats is the filter index, counted from 0: kSsc gives 1.
      dialog.filter_index = static_cast<int>(
          std::find(kFilterFormats.begin(), kFilterFormats.end(), *proposal->format) -
          kFilterFormats.begin());
    }
  }
  const std::optional<std::string> path = dialog.Execute();
  if (!path) return std::nullopt;
  // The index is read after Execute, so it reflects a filter changed in the dialog. The remainder
  // keeps the lookup inside the array: 3 would wrap to 0.
  return ExportChoice{
      *path, kFilterFormats[static_cast<std::size_t>(dialog.filter_index) % kFilterFormats.size()]};
}

// The form checks its values in done() and stays open on a fault, so settings returned here have
// passed that check. They are read before the local form is destroyed.
std::optional<SongSettings> WindowExportQuestions::AskSettings(
    SimfileFormat format, const SongSettings& proposed, std::optional<FileSongValues> file) {
  ExportForm form(parent_, format, proposed, std::move(file));
  if (form.exec() != QDialog::Accepted) return std::nullopt;
  return form.settings();
}

bool WindowExportQuestions::ConfirmWrite(const std::vector<std::string>& lines) {
  QStringList text;
  for (const std::string& line : lines) text << QString::fromStdString(line);
  return platform::AskOkCancel(parent_, platform::MessageKind::kWarning, text.join('\n'));
}

}  // namespace quillforge
