// A private PulseAudio server with one null sink, for tests and benchmarks that play for real:
// its own runtime folder, so parallel tests never share a server, and its sink's monitor
// recorded to a file.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace quillforge::testing {

class SoundServer {
 public:
  // Starts the server and points this process at it (XDG_RUNTIME_DIR), before any sound is
  // asked for. Throws std::runtime_error when it does not come up within ten seconds.
  SoundServer();
  // Stops the recording and the server, by their process ids, and removes the folder.
  ~SoundServer();
  SoundServer(const SoundServer&) = delete;
  SoundServer& operator=(const SoundServer&) = delete;

  // Suspends the sink, so that the server takes streams and plays nothing, or resumes it.
  void SuspendSink(bool suspended);

  // Records the sink's monitor (48 kHz 16-bit stereo) from now on, with a 5 ms latency.
  void StartRecording();
  // Frames recorded so far.
  std::int64_t RecordedFrames() const;
  // Ends the recording and returns its interleaved samples.
  std::vector<std::int16_t> StopRecording();

 private:
  std::string folder_;
  pid_t server_ = -1;
  pid_t recorder_ = -1;
};

// The first frame of each click in a recording: a frame whose left sample is not zero after at
// least quiet_frames frames of silence.
std::vector<std::int64_t> ClickOnsets(const std::vector<std::int16_t>& stereo,
                                      std::int64_t quiet_frames);

}  // namespace quillforge::testing
