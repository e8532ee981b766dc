// Our own connection to the PulseAudio server (PipeWire's pulse service is one too): a main loop
// on a thread of its own, a connection made again whenever the last one is gone, and a new
// playback stream for every play, fed from a PcmSource.
#pragma once

#include <cstdint>
#include <optional>

struct pa_context;
struct pa_stream;
struct pa_threaded_mainloop;
struct pa_time_event;

namespace quillforge {

class PcmSource;

enum class PlaybackFault {
  kNoServer,   // no server answers (none runs, or it did not answer in time)
  kNoStream,   // the server refused the stream (no sink, say)
};

class PulsePlayback {
 public:
  // Starts the main loop's thread; nothing is connected yet.
  PulsePlayback();
  // Closes the stream and the connection and ends the thread.
  ~PulsePlayback();
  PulsePlayback(const PulsePlayback&) = delete;
  PulsePlayback& operator=(const PulsePlayback&) = delete;

  // Closes the stream under way and opens a new one on the default sink, pulling its frames
  // from source, which must outlive it (until Close or the next Open). Connects first when no
  // connection is ready; waits for the server at most a few seconds, on the caller's thread.
  std::optional<PlaybackFault> Open(PcmSource& source);
  // Nothing more is pulled from the source; what the server holds of the stream is dropped.
  void Close();
  // The frames of the open stream that the server has played; nothing when the stream or the
  // connection failed since it opened (a server that went away) or none is open.
  std::optional<std::int64_t> PlayedFrames();
  // The source has ended and the server has played all it was given of it.
  bool Drained();

 private:
  static void OnContextState(pa_context* context, void* self);
  static void OnStreamState(pa_stream* stream, void* self);
  static void OnWrite(pa_stream* stream, std::size_t bytes, void* self);
  static void OnUnderflow(pa_stream* stream, void* self);
  // With the loop locked: a ready connection, made now if the last one is gone.
  bool Connect();
  // With the loop locked: waits until ready() or failed(), or the deadline passes; true if ready.
  template <typename Ready, typename Failed>
  bool WaitFor(Ready ready, Failed failed);

  pa_threaded_mainloop* loop_ = nullptr;
  pa_context* context_ = nullptr;
  pa_stream* stream_ = nullptr;
  PcmSource* source_ = nullptr;
  // Set once the source ran out: a sound shorter than the server's prebuffer is started by hand.
  bool source_ended_ = false;
  // The server ran out of frames after the source ended.
  bool drained_ = false;
};

}  // namespace quillforge
