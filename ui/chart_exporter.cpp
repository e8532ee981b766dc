// The export from the window: file dialog, form, document.
#include "ui/chart_exporter.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <array>
#include <filesystem>

#include "document/chart_export.h"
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
inline const QString kWriteQuestion = QStringLiteral("書き出しますか？");
constexpr std::array<SimfileFormat, 3> kFilterFormats{SimfileFormat::kSm, SimfileFormat::kSsc,
                                                      SimfileFormat::kDwi};

}  // namespace

ChartExporter::ChartExporter() {
  dialog.title = kExportTitle;
  dialog.filters = kExportFilters;
  dialog.adds_filter_extension = true;
}

std::optional<std::string> ChartExporter::Run(QWidget* parent, const ChartDocument& document,
                                              const SongValues& song) {
  dialog.SetParent(parent);
  const std::optional<ExportTarget> target = document.export_target();
  if (target && target->path != proposed_target_) {
    // A chart that came from a simfile goes back into it, as the chart of its difficulty.
    proposed_target_ = target->path;
    dialog.ProposeFile(target->path);
    dialog.filter_index =
        static_cast<int>(std::find(kFilterFormats.begin(), kFilterFormats.end(), target->format) -
                         kFilterFormats.begin());
    if (target->difficulty) last_used_.difficulty = *target->difficulty;
  } else if (!chosen_ && !document.file_path().empty()) {
    // Built from the chart's own bytes, so that a name that is not UTF-8 stays the name.
    const std::string& chart = document.file_path();
    const std::size_t name_start = chart.rfind('/') + 1;
    const std::size_t dot = chart.rfind('.');
    const std::size_t stem_end = dot != std::string::npos && dot > name_start ? dot : chart.size();
    dialog.ProposeFile(chart.substr(0, stem_end) + "." +
                       std::string(FormatExtension(kFilterFormats[0])));
  }
  const std::optional<std::string> path = dialog.Execute();
  if (!path) return std::nullopt;
  chosen_ = true;
  const SimfileFormat format = FormatOfFileName(*path).value_or(
      kFilterFormats[static_cast<std::size_t>(dialog.filter_index) % kFilterFormats.size()]);

  // Written back into the simfile the chart came from, the export replaces the chart it came from.
  std::optional<SourceChart> source;
  if (target && target->path == *path) source = SourceChart{target->chart, target->difficulty_name};
  std::optional<FileSongValues> file = ReadExportTarget(*path, format, source);
  // The chart's song stands in for the values last used; in the chart's own simfile it also
  // comes ahead of what the file holds, as it does when playing.
  const std::string folder = std::filesystem::path(*path).parent_path().string();
  SongSettings base = last_used_;
  if (!song.music.empty()) base.music = MusicText(song.music, folder);
  base.bpm = song.bpm;
  base.offset = song.offset;
  SongSettings proposed = ProposedSongSettings(file, document.file_path(), base);
  if (SimfileBeside(document.file_path()) ==
      std::filesystem::absolute(*path).lexically_normal().string()) {
    proposed.music = base.music;
    proposed.bpm = base.bpm;
    proposed.offset = base.offset;
  }
  ExportForm form(parent, format, proposed, std::move(file));
  if (form.exec() != QDialog::Accepted) return std::nullopt;
  last_used_ = form.settings();
  const ExportPlan plan = document.PlanExport(*path, format, last_used_, source);
  if (plan.losses || !plan.notices.empty()) {
    // What would be lost, and which chart stays, before anything is written; ｷｬﾝｾﾙ writes
    // nothing.
    QStringList lines;
    if (plan.losses) lines << QString::fromStdString(*plan.losses);
    for (const std::string& notice : plan.notices) lines << QString::fromStdString(notice);
    lines << kWriteQuestion;
    if (!platform::AskOkCancel(parent, platform::MessageKind::kWarning, lines.join('\n'))) {
      return std::nullopt;
    }
  }
  WriteExport(plan);
  return path;
}

}  // namespace quillforge
