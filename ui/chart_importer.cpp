// The window's import: everything is read, chosen and confirmed before the chart changes.
#include "ui/chart_importer.h"

#include <QStringList>
#include <stdexcept>

#include "document/chart_import.h"
#include "platform/list_dialog.h"
#include "platform/message_dialog.h"

namespace quillforge {
namespace {

inline const QString kListTitle = QStringLiteral("譜面の選択");
inline const QString kListPrompt = QStringLiteral("開く譜面を選んでください");
inline const QString kReportLead = QStringLiteral("脚譜にできないものがあります:\n\n");
inline const QString kReportQuestion = QStringLiteral("\nこのまま開きますか？");

QString ChoiceText(const ChartChoice& choice) {
  QString text = QString::fromStdString(choice.difficulty + " " + choice.meter);
  if (!choice.description.empty()) text += "  " + QString::fromStdString(choice.description);
  return text;
}

}  // namespace

bool ImportChartFile(QWidget* parent, ChartDocument& document, const std::string& path,
                     const ChartPick& pick, const std::function<bool()>& may_replace) {
  const SimfileForImport source = ReadSimfileForImport(path);
  std::size_t choice = 0;
  if (pick.difficulty || pick.number) {
    const auto picked = PickChart(source.listing, pick);
    if (const auto* message = std::get_if<std::string>(&picked)) {
      throw std::runtime_error(source.path + ": " + *message);
    }
    choice = std::get<std::size_t>(picked);
  } else if (source.listing.choices.size() > 1) {
    QStringList items;
    for (const ChartChoice& c : source.listing.choices) items << ChoiceText(c);
    const std::optional<int> chosen =
        platform::ChooseFromList(parent, kListTitle, kListPrompt, items);
    if (!chosen) return false;
    choice = static_cast<std::size_t>(*chosen);
  }
  ImportedChart imported = ImportChart(source.text, source.listing, choice, source.path);
  if (!may_replace()) return false;
  if (const std::string report = LossReport(imported.losses); !report.empty()) {
    if (!platform::AskOkCancel(parent, platform::MessageKind::kConfirmation,
                               kReportLead + QString::fromStdString(report) + kReportQuestion)) {
      return false;
    }
  }
  document.TakeImport(source, choice, std::move(imported.lines));
  return true;
}

}  // namespace quillforge
