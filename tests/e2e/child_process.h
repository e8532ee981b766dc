// A child process that the end-to-end tests start and always stop by its process id.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace quillforge::e2e {

class ChildProcess {
 public:
  // Starts argv[0] (searched on PATH) with DISPLAY set to `display` (when not empty), in `folder`
  // (when not empty). Standard output goes to `output_file` when given, else to /dev/null. Each
  // of `environment` ("NAME=value") is added to the child's environment or replaces its entry.
  ChildProcess(const std::vector<std::string>& argv, const std::string& display,
               const std::string& folder = "", const std::string& output_file = "",
               const std::vector<std::string>& environment = {});
  ~ChildProcess();  // stops the process if it still runs
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t pid() const { return pid_; }
  // The exit code once the process has ended within `timeout`; nothing if it still runs or died
  // from a signal.
  std::optional<int> WaitForExit(std::chrono::milliseconds timeout);
  bool Running();
  void Stop();
  // Ends the process at once, as a crash or `kill -9` would: nothing of it runs any more.
  void Kill();

 private:
  pid_t pid_ = -1;
  bool reaped_ = false;
  int status_ = 0;
};

// Runs a command to its end and returns its standard output. A non-zero exit throws
// std::runtime_error unless `may_fail` (xdotool search, for one, exits 1 when it finds nothing).
std::string RunCommand(const std::vector<std::string>& argv, const std::string& display,
                       bool may_fail = false);

}  // namespace quillforge::e2e
