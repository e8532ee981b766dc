// The real program run as from a terminal without a display: its exit status and what it
// printed. The test's target names the program in QUILLFORGE_EXECUTABLE.
#pragma once

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <string>
#include <utility>
#include <vector>

namespace quillforge::testing {

struct ProgramRun {
  int exit_code = -1;
  std::string out;
  std::string errors;
};

// In `folder` (none: the test's own), so that a relative name is the folder's, with `extra`
// set in its environment.
inline ProgramRun RunProgramWithoutDisplay(
    const QStringList& arguments, const std::string& folder = {},
    const std::vector<std::pair<QString, QString>>& extra = {}) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
    environment.remove(name);
  }
  for (const auto& [name, value] : extra) environment.insert(name, value);
  QProcess program;
  program.setProcessEnvironment(environment);
  if (!folder.empty()) program.setWorkingDirectory(QString::fromStdString(folder));
  program.start(QUILLFORGE_EXECUTABLE, arguments);
  EXPECT_TRUE(program.waitForFinished(60000));
  return {program.exitCode(), program.readAllStandardOutput().toStdString(),
          program.readAllStandardError().toStdString()};
}

}  // namespace quillforge::testing
