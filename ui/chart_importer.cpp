// The open's list and boxes in the window.
#include "ui/chart_importer.h"

#include <QStringList>

#include "platform/list_dialog.h"
#include "platform/message_dialog.h"
#include "ui/window_texts.h"

namespace quillforge {
namespace {

inline const QString kListTitle = QStringLiteral("譜面の選択");
inline const QString kListPrompt = QStringLiteral("開く譜面を選んでください");
// ConfirmLosses puts the report between this lead and kReportQuestion, whose leading newline sets
// the question off from the report.
inline const QString kReportLead = QStringLiteral("脚譜にできないものがあります:\n\n");
inline const QString kReportQuestion = QStringLiteral("\nこのまま開きますか？");

}  // namespace

// Items are added in the order of charts, so the chosen row is directly an index into charts.
// Nothing chosen gives nullopt, which keeps it distinct from index 0.
std::optional<std::size_t> WindowOpenQuestions::ChooseChart(
    const std::vector<std::string>& charts) {
  QStringList items;
  for (const std::string& chart : charts) items << QString::fromStdString(chart);
  const std::optional<int> chosen = platform::ChooseFromList(parent_, kListTitle, kListPrompt, items);
  if (!chosen) return std::nullopt;
  return static_cast<std::size_t>(*chosen);
}

// Asks the same kNewChartQuestion whatever is about to be opened; true means OK was chosen.
bool WindowOpenQuestions::MayReplace() {
  return platform::AskOkCancel(parent_, platform::MessageKind::kConfirmation, kNewChartQuestion);
}

// The report is shown as given, so its line breaks must already be in it.
bool WindowOpenQuestions::ConfirmLosses(const std::string& report) {
  return platform::AskOkCancel(parent_, platform::MessageKind::kConfirmation,
                               kReportLead + QString::fromStdString(report) + kReportQuestion);
}

}  // namespace quillforge
