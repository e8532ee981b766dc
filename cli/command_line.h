// What the command line asks the program to do.
#pragma once

#include <QString>
#include <string>
#include <vector>

namespace quillforge {

struct CommandLine {
  enum class Action { kEdit, kHelp, kVersion, kUsageError };
  Action action = Action::kEdit;
  // kEdit: the chart file to open, as the file system names it; empty for a new chart.
  std::string file;
  // kUsageError: one line saying what is wrong and how the program is used.
  QString error;
};

// Reads the program's arguments as the system passed them, the program's own name first.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// The text of --help and of --version.
QString HelpText();
QString VersionText();

}  // namespace quillforge
