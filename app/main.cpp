// The program: the command line first, then the export or the editor with its journal folder.
#include <QApplication>
#include <cstdio>

#include "cli/command_line.h"
#include "cli/export_command.h"
#include "cli/import_command.h"
#include "cli/keys_command.h"
#include "cli/preview_command.h"
#include "cli/render_command.h"
#include "cli/stats_command.h"
#include "cli/sync_command.h"
#include "keys/keys_file.h"
#include "platform/application.h"
#include "storage/journal_files.h"
#include "ui/quillforge_main.h"
#include "ui/window_definition.h"

namespace {

// Converts the text to the local 8-bit encoding and hands back the exit code, so a case in main
// can print and return in one statement.
int Print(std::FILE* stream, const QString& text, int exit_code) {
  std::fputs(text.toLocal8Bit().constData(), stream);
  return exit_code;
}

}  // namespace

// Every action but kEdit returns from the switch, before the QApplication below is built.
int main(int argc, char** argv) {
  using quillforge::CommandLine;
  const CommandLine command = quillforge::ParseCommandLine({argv, argv + argc});
  switch (command.action) {
    case CommandLine::Action::kHelp:
      return Print(stdout, quillforge::HelpText(), 0);
    case CommandLine::Action::kVersion:
      return Print(stdout, quillforge::VersionText(), 0);
    // The newline is added here, unlike for the help and version texts, which are printed as they
    // come.
    case CommandLine::Action::kUsageError:
      return Print(stderr, command.error + '\n', 2);
    case CommandLine::Action::kExport:
      return quillforge::RunExportCommand(command.export_arguments, stderr);
    case CommandLine::Action::kImport:
      return quillforge::RunImportCommand(command.import_arguments, stderr);
    case CommandLine::Action::kPreview:
      return quillforge::RunPreviewCommand(command.preview_arguments, stderr);
    case CommandLine::Action::kRender:
      return quillforge::RunRenderCommand(command.render_arguments, stderr);
    case CommandLine::Action::kStats:
      return quillforge::RunStatsCommand(command.stats_arguments, stdout, stderr);
    case CommandLine::Action::kSync:
      return quillforge::RunSyncCommand(command.sync_arguments, stdout, stderr);
    case CommandLine::Action::kKeys:
      return quillforge::RunKeysCommand(quillforge::DefaultKeysFilePath(), stdout, stderr);
    case CommandLine::Action::kEdit:
      break;
  }

  quillforge::platform::BeginApplicationStart(argc > 0 ? argv[0] : nullptr);
  // Qt sees the program name alone: the arguments are the editor's.
  int qt_argc = 1;
  // With argc 0 there is no program name to pass on, so a literal stands in. QApplication keeps
  // references to qt_argc and qt_argv, so both must outlive it.
  char* qt_argv[] = {argc > 0 ? argv[0] : const_cast<char*>("quillforge"), nullptr};
  QApplication application(qt_argc, qt_argv);
  quillforge::platform::EndApplicationStart();

  quillforge::ApplyApplicationSettings();
  quillforge::platform::RequestDetectableAutoRepeat();

  // Declared after the application, so it is destroyed first: a widget must not outlive its
  // QApplication. The global pointer is valid only until main returns.
  quillforge::Tfrm_main form;
  quillforge::frm_main = &form;
  // Recovery comes before OpenStartFile, so a file named on the command line is opened on top of
  // whatever was recovered.
  form.RecoverUnsavedWork(quillforge::DefaultJournalFolder());
  form.show();
  form.LoadKeys(quillforge::DefaultKeysFilePath());
  if (!command.file.empty()) form.OpenStartFile(command.file, command.pick);
  return QApplication::exec();
}
