// Starting, waiting for and stopping the processes of an end-to-end test.
#include "tests/e2e/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <thread>

namespace quillforge::e2e {
namespace {

// Starts programs with fork and exec and collects their exit status by process id. The argument
// and environment arrays are built in the parent, since the forked child may only make
// async-signal-safe calls. A ChildProcess then keeps one wait result: once reaped_ is set, status_
// is final and no signal or wait goes to that id again. RunCommand shares the helpers but captures
// output through a pipe, which it drains before it waits.
std::vector<char*> CArgs(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  // The pointers borrow the strings' own storage, so argv has to outlive the returned array.
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  return args;
}

// The child's environment: this process's, with DISPLAY set to `display` when one is given and
// the `extra` entries in place of any of the same name. A parent running offscreen (the
// benchmark) must not keep its child off the X server either.
std::vector<std::string> ChildEnvironment(const std::string& display,
                                          const std::vector<std::string>& extra = {}) {
  std::vector<std::string> replaced;
  if (!display.empty()) replaced = {"DISPLAY=", "QT_QPA_PLATFORM="};
  // The prefix keeps its '=', so only the whole name matches: "HOME=/x" gives "HOME=", which
  // leaves "HOMEDIR=/y" alone. Each entry therefore needs an '='.
  for (const std::string& entry : extra) replaced.push_back(entry.substr(0, entry.find('=') + 1));
  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string variable = *entry;
    const bool is_replaced = std::any_of(replaced.begin(), replaced.end(), [&](const auto& name) {
      return variable.rfind(name, 0) == 0;
    });
    if (!is_replaced) environment.push_back(variable);
  }
  if (!display.empty()) environment.push_back("DISPLAY=" + display);
  environment.insert(environment.end(), extra.begin(), extra.end());
  return environment;
}

// In the child between fork and exec: only async-signal-safe calls.
[[noreturn]] void ExecChild(std::vector<char*>& args, std::vector<char*>& environment,
                            const std::string& folder, int output_fd) {
  if (!folder.empty() && chdir(folder.c_str()) != 0) _exit(126);
  dup2(output_fd, STDOUT_FILENO);
  // A process group of its own keeps signals sent to the test's group, such as Ctrl+C in a
  // terminal, from reaching the child.
  setpgid(0, 0);
  execvpe(args[0], args.data(), environment.data());
  // Reached only when exec failed. _exit skips the exit handlers and stdio buffers copied from the
  // parent.
  _exit(127);
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const std::string& display,
                           const std::string& folder, const std::string& output_file,
                           const std::vector<std::string>& environment_entries) {
  std::vector<char*> args = CArgs(argv);
  // Held in a named variable because the array below points into these strings until the fork.
  const std::vector<std::string> environment_strings =
      ChildEnvironment(display, environment_entries);
  std::vector<char*> environment = CArgs(environment_strings);
  const int output_fd = output_file.empty()
                            ? open("/dev/null", O_WRONLY)
                            : open(output_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_ = fork();
  if (pid_ == 0) ExecChild(args, environment, folder, output_fd);
  close(output_fd);
}

ChildProcess::~ChildProcess() {
  Stop();
}

std::optional<int> ChildProcess::WaitForExit(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!reaped_) {
    // WNOHANG returns 0 while the child runs. The deadline is checked after this call, so even a
    // zero timeout asks once.
    if (waitpid(pid_, &status_, WNOHANG) == pid_) {
      reaped_ = true;
      break;
    }
    if (std::chrono::steady_clock::now() > deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (!WIFEXITED(status_)) return std::nullopt;
  return WEXITSTATUS(status_);
}

bool ChildProcess::Running() {
  // WaitForExit gives nothing both for a live process and for one killed by a signal; reaped_
  // tells the two apart.
  return !WaitForExit(std::chrono::milliseconds(0)) && !reaped_;
}

void ChildProcess::Stop() {
  // A pid of -1 would make kill signal every process it may reach, and a reaped id may already
  // belong to another process.
  if (pid_ <= 0 || reaped_) return;
  kill(pid_, SIGTERM);
  // A child that dies from SIGTERM yields no exit code but is reaped, so SIGKILL follows only if
  // it outlasts the three seconds.
  if (!WaitForExit(std::chrono::seconds(3)) && !reaped_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, &status_, 0);
    reaped_ = true;
  }
}

void ChildProcess::Kill() {
  if (pid_ <= 0 || reaped_) return;
  kill(pid_, SIGKILL);
  waitpid(pid_, &status_, 0);
  reaped_ = true;
}

std::string RunCommand(const std::vector<std::string>& argv, const std::string& display,
                       bool may_fail) {
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) std::abort();
  std::vector<char*> args = CArgs(argv);
  const std::vector<std::string> environment_strings = ChildEnvironment(display);
  std::vector<char*> environment = CArgs(environment_strings);
  const pid_t pid = fork();
  if (pid == 0) {
    close(pipe_fds[0]);
    ExecChild(args, environment, "", pipe_fds[1]);
  }
  // While the parent holds a write end, read never reports end of file and the loop below would
  // not finish.
  close(pipe_fds[1]);
  std::string output;
  char buffer[4096];
  ssize_t got;
  while ((got = read(pipe_fds[0], buffer, sizeof buffer)) > 0) output.append(buffer, got);
  close(pipe_fds[0]);
  int status = 0;
  // Waiting before the pipe is drained could hang: a child blocked on a full pipe never exits.
  waitpid(pid, &status, 0);
  if (!may_fail && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
    throw std::runtime_error("command failed: " + argv[0] + " " + (argv.size() > 1 ? argv[1] : ""));
  }
  return output;
}

}  // namespace quillforge::e2e
