// The private server: pulseaudio in the foreground as our child, parec as another.
#include "tests/sound/sound_server.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>

// Runs a pulseaudio server, its parec recorder and short pactl commands as child processes, all
// started through Spawn. The constructor points the environment at a fresh folder first, because
// the children inherit it and find the server through it. StartRecording, RecordedFrames and
// StopRecording share one file in that folder, recorded.raw, which parec fills while the test
// plays. The samples StopRecording returns are in the interleaved form that ClickOnsets searches.
extern char** environ;

namespace quillforge::testing {
namespace {

constexpr const char* kSink = "quillforge_test";

pid_t Spawn(const std::vector<std::string>& argv, const std::string& output) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  // The argument array must end with a null pointer. The other pointers borrow from argv, which
  // outlives the call.
  args.push_back(nullptr);
  pid_t pid = -1;
  const int error = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawnp returns the error number itself, so the actions can be destroyed before the check
  // on either outcome.
  if (error != 0) throw std::runtime_error("cannot start " + argv[0]);
  return pid;
}

// Waits until the child is gone, then sets pid to -1, so a second End on the same member does
// nothing.
void End(pid_t& pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  int status = 0;
  waitpid(pid, &status, 0);
  pid = -1;
}

}  // namespace

SoundServer::SoundServer() {
  char name[] = "/tmp/quillforge-sound-XXXXXX";
  if (mkdtemp(name) == nullptr) throw std::runtime_error("no folder for the sound server");
  folder_ = name;
  chmod(folder_.c_str(), 0700);
  setenv("XDG_RUNTIME_DIR", folder_.c_str(), 1);
  unsetenv("PULSE_SERVER");
  server_ = Spawn({"pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
                   "-L", "module-native-protocol-unix", "-L",
                   std::string("module-null-sink sink_name=") + kSink +
                       " rate=48000 channels=2 norewinds=1"},
                  "/dev/null");
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline) {
    // pactl succeeds only once the server answers and the sink exists, so its exit code 0 is the
    // sign of readiness. Otherwise the next try comes 50 ms later.
    pid_t probe = Spawn({"pactl", "set-default-sink", kSink}, "/dev/null");
    int status = 0;
    waitpid(probe, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  // The destructor does not run for a constructor that throws, so the server is ended here.
  End(server_);
  throw std::runtime_error("the private sound server did not start");
}

SoundServer::~SoundServer() {
  End(recorder_);
  End(server_);
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

void SoundServer::SuspendSink(bool suspended) {
  pid_t pactl = Spawn({"pactl", "suspend-sink", kSink, suspended ? "1" : "0"}, "/dev/null");
  int status = 0;
  waitpid(pactl, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    throw std::runtime_error("pactl could not suspend or resume the sink");
  }
}

void SoundServer::StartRecording() {
  // An earlier recorder has to be gone before Spawn empties recorded.raw for the new one.
  End(recorder_);
  recorder_ = Spawn({"parec", "-d", std::string(kSink) + ".monitor", "--raw", "--format=s16le",
                     "--rate=48000", "--channels=2", "--latency-msec=5"},
                    folder_ + "/recorded.raw");
}

std::int64_t SoundServer::RecordedFrames() const {
  std::error_code ignored;
  const auto size = std::filesystem::file_size(folder_ + "/recorded.raw", ignored);
  // A frame is two channels of two bytes, so 192000 bytes are 48000 frames, one second.
  return ignored ? 0 : static_cast<std::int64_t>(size / 4);
}

std::vector<std::int16_t> SoundServer::StopRecording() {
  End(recorder_);
  std::ifstream file(folder_ + "/recorded.raw", std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::vector<std::int16_t> samples(bytes.size() / 2);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    // Low byte first: 0x34 0x12 gives 0x1234. Without the unsigned casts a byte from 0x80 up would
    // be sign-extended and spoil the other half.
    samples[i] = static_cast<std::int16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                           static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
  }
  return samples;
}

std::vector<std::int64_t> ClickOnsets(const std::vector<std::int16_t>& stereo,
                                      std::int64_t quiet_frames) {
  std::vector<std::int64_t> onsets;
  std::int64_t quiet = quiet_frames;  // the recording starts as if after silence
  const auto frames = static_cast<std::int64_t>(stereo.size() / 2);
  for (std::int64_t f = 0; f < frames; ++f) {
    if (stereo[static_cast<std::size_t>(2 * f)] == 0) {
      ++quiet;
      continue;
    }
    // With quiet_frames 2 and left samples 0 0 5 6 0 7, only frame 2 is an onset: the single zero
    // before the 7 is too short a silence.
    if (quiet >= quiet_frames) onsets.push_back(f);
    quiet = 0;
  }
  return onsets;
}

}  // namespace quillforge::testing
