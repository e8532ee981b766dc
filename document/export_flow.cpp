// The export's questions in order, and what it proposes at each.
#include "document/export_flow.h"

#include <filesystem>

#include "document/chart_document.h"
#include "document/chart_export.h"
#include "document/chart_song.h"
#include "formats/song_field_table.h"

namespace quillforge {
namespace {

inline const std::string kWriteQuestion = "書き出しますか？";
constexpr SimfileFormat kFirstFormat = SimfileFormat::kSm;

// Built from the chart's own bytes, so that a name that is not UTF-8 stays the name.
std::string ChartNameWithExtension(const std::string& chart, SimfileFormat format) {
  const std::size_t name_start = chart.rfind('/') + 1;
  const std::size_t dot = chart.rfind('.');
  const std::size_t stem_end = dot != std::string::npos && dot > name_start ? dot : chart.size();
  return chart.substr(0, stem_end) + "." + std::string(FormatExtension(format));
}

}  // namespace

std::optional<std::string> RunExport(ChartDocument& document, ExportQuestions& questions) {
  ExportMemory& memory = document.export_memory();
  const std::optional<ExportTarget> target = document.export_target();
  std::optional<ExportProposal> proposal;
  if (target && target->path != memory.proposed_target) {
    // A chart that came from a simfile goes back into it, as the chart of its difficulty.
    memory.proposed_target = target->path;
    proposal = ExportProposal{target->path, target->format};
    if (target->difficulty) memory.last_used.difficulty = *target->difficulty;
  } else if (!memory.chosen && !document.file_path().empty()) {
    proposal = ExportProposal{ChartNameWithExtension(document.file_path(), kFirstFormat),
                              std::nullopt};
  }
  const std::optional<ExportChoice> choice = questions.AskFile(proposal);
  if (!choice) return std::nullopt;
  memory.chosen = true;
  const std::string& path = choice->path;
  const SimfileFormat format = FormatOfFileName(path).value_or(choice->filter_format);

  // Written back into the simfile the chart came from, the export replaces the chart it came from.
  std::optional<SourceChart> source;
  if (target && target->path == path) source = SourceChart{target->chart, target->difficulty_name};
  std::optional<FileSongValues> file = ReadExportTarget(path, format, source);
  // The chart's song stands in for the values last used; in the chart's own simfile, what the
  // user changed in it comes ahead of what the file holds, as it does when playing. Unchanged,
  // the file's values stand: those of the chart chosen, its own timing where it has some.
  const ChartSong& chart_song = document.song();
  const SongValues& song = chart_song.values;
  const std::string folder = std::filesystem::path(path).parent_path().string();
  SongValues named = song;
  named.music = song.music.empty() ? memory.last_used.music : MusicText(song.music, folder);
  SongSettings base = memory.last_used;
  TakeKeptValues(named, base);
  SongSettings proposed = ProposedSongSettings(file, document.file_path(), base);
  if (song != chart_song.simfile_values &&
      SimfileBeside(document.file_path()) ==
          std::filesystem::absolute(path).lexically_normal().string()) {
    TakeKeptValues(named, proposed);
  }
  const std::optional<SongSettings> settings =
      questions.AskSettings(format, proposed, std::move(file));
  if (!settings) return std::nullopt;
  memory.last_used = *settings;
  const ExportPlan plan = document.PlanExport(path, format, *settings, source);
  if (plan.losses || !plan.notices.empty()) {
    std::vector<std::string> lines;
    if (plan.losses) lines.push_back(*plan.losses);
    lines.insert(lines.end(), plan.notices.begin(), plan.notices.end());
    lines.push_back(kWriteQuestion);
    if (!questions.ConfirmWrite(lines)) return std::nullopt;
  }
  WriteExport(plan);
  document.SongExported(path);
  return path;
}

}  // namespace quillforge
