// The export command through the same document operations as the window's Ctrl+E.
#include "cli/export_command.h"

#include <exception>
#include <string>
#include <string_view>

#include "document/chart_document.h"
#include "document/chart_export.h"
#include "formats/song_field_table.h"

namespace quillforge {
namespace {

constexpr const char* kReplaceHint = "置き換えるには --replace を付けてください";

}  // namespace

// Settings are layered: the defaults, then what the target file proposes, then the given fields,
// and the meter last. Anything thrown on the way ends in the handler below with status 1.
int RunExportCommand(const ExportArguments& arguments, std::FILE* errors) {
  try {
    ChartDocument document;
    document.Open(arguments.chart);
    // A given difficulty decides which of the target's charts the meter is taken from.
    SongSettings defaults;
    if (arguments.difficulty) defaults.difficulty = *arguments.difficulty;
    SongSettings song = ProposedSongSettings(ReadExportTarget(arguments.out, arguments.format),
                                             arguments.chart, defaults);
    for (const SongFieldRow& row : SongFieldRows()) {
      // Copies only what was given: "--title X" alone replaces the title and leaves the proposed
      // sample start as it is.
      if (arguments.Given(row.field.value)) CopyField(row.field.value, arguments.song, song);
    }
    if (arguments.meter) song.meter = *arguments.meter;
    const ExportPlan plan = document.PlanExport(arguments.out, arguments.format, song);
    // The plan is examined before WriteExport runs, so this return leaves the target untouched.
    // With --replace the losses are accepted without a message.
    if (plan.losses && !arguments.replace) {
      std::fputs(("quillforge: " + *plan.losses + "。" + kReplaceHint + "\n").c_str(), errors);
      return 1;
    }
    for (const std::string& notice : plan.notices) {
      std::fputs(("quillforge: " + notice + "\n").c_str(), errors);
    }
    WriteExport(plan);
    return 0;
  } catch (const std::exception& error) {
    std::fputs(("quillforge: " + std::string(error.what()) + "\n").c_str(), errors);
    return 1;
  }
}

}  // namespace quillforge
