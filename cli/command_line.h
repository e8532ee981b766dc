// What the command line asks the program to do.
#pragma once

#include <QString>
#include <string>
#include <vector>

#include "cli/export_arguments.h"
#include "cli/import_arguments.h"
#include "cli/preview_arguments.h"
#include "cli/render_arguments.h"
#include "cli/stats_arguments.h"
#include "cli/sync_arguments.h"

namespace quillforge {

struct CommandLine {
  enum class Action {
    kEdit,
    kExport,
    kImport,
    kPreview,
    kRender,
    kStats,
    kSync,
    kKeys,
    kHelp,
    kVersion,
    kUsageError
  };
  Action action = Action::kEdit;
  // kEdit: the chart file to open, as the file system names it; empty for a new chart.
  std::string file;
  // kEdit with a simfile: which of its charts opens (--difficulty D or --chart N).
  ChartPick pick;
  // kExport: what "quillforge export ..." asks for.
  ExportArguments export_arguments;
  // kImport: what "quillforge import ..." asks for.
  ImportArguments import_arguments;
  // kPreview: what "quillforge preview ..." asks for.
  PreviewArguments preview_arguments;
  // kRender, kStats: what "quillforge render ..." and "quillforge stats ..." ask for.
  RenderArguments render_arguments;
  StatsArguments stats_arguments;
  // kSync: what "quillforge sync ..." asks for.
  SyncArguments sync_arguments;
  // kUsageError: one line saying what is wrong and how the program is used.
  QString error;
};

// Reads the program's arguments as the system passed them, the program's own name first.
// "export", "import", "preview", "render", "stats", "sync" or "keys" as the first argument starts
// that command; a chart file of such a name opens as "./export" or after "--".
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// The text of --help and of --version.
QString HelpText();
QString VersionText();

}  // namespace quillforge
