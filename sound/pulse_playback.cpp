// The PulseAudio side of a play: connect, open a stream with a buffer of our choosing, feed it,
// read how far it has played.
#include "sound/pulse_playback.h"

#include <pulse/pulseaudio.h>

#include <algorithm>

#include "sound/pcm_source.h"
#include "sound/play_plan.h"

namespace quillforge {
namespace {

constexpr pa_sample_spec kSpec{PA_SAMPLE_S16LE, kOutputRate, kOutputChannels};
constexpr std::size_t kBytesPerFrame = kOutputChannels * sizeof(std::int16_t);
// What the server keeps of a stream ahead of the speaker. A restarted stream was given less each
// time, down to none; a new stream with this asked for keeps it. It is also the most that still
// sounds after a stop.
constexpr pa_usec_t kBufferMicroseconds = 100'000;
// A server that neither answers nor refuses within this long counts as none; the wait is on the
// sound thread, never on a key.
constexpr pa_usec_t kLongestWaitMicroseconds = 3'000'000;

struct Deadline {
  pa_threaded_mainloop* loop = nullptr;
  bool passed = false;
};

void OnDeadline(pa_mainloop_api*, pa_time_event*, const struct timeval*, void* deadline) {
  auto* passed = static_cast<Deadline*>(deadline);
  passed->passed = true;
  pa_threaded_mainloop_signal(passed->loop, 0);
}

}  // namespace

PulsePlayback::PulsePlayback() : loop_(pa_threaded_mainloop_new()) {
  pa_threaded_mainloop_start(loop_);
}

PulsePlayback::~PulsePlayback() {
  pa_threaded_mainloop_lock(loop_);
  Close();
  if (context_) {
    pa_context_disconnect(context_);
    pa_context_unref(context_);
  }
  pa_threaded_mainloop_unlock(loop_);
  pa_threaded_mainloop_stop(loop_);
  pa_threaded_mainloop_free(loop_);
}

void PulsePlayback::OnContextState(pa_context*, void* self) {
  pa_threaded_mainloop_signal(static_cast<PulsePlayback*>(self)->loop_, 0);
}

void PulsePlayback::OnStreamState(pa_stream*, void* self) {
  pa_threaded_mainloop_signal(static_cast<PulsePlayback*>(self)->loop_, 0);
}

void PulsePlayback::OnWrite(pa_stream* stream, std::size_t bytes, void* self) {
  auto& playback = *static_cast<PulsePlayback*>(self);
  while (bytes >= kBytesPerFrame && !playback.source_ended_) {
    void* data = nullptr;
    std::size_t size = bytes;
    if (pa_stream_begin_write(stream, &data, &size) < 0 || size < kBytesPerFrame) return;
    const auto wanted = static_cast<std::int64_t>(size / kBytesPerFrame);
    const std::int64_t given = playback.source_->Fill(static_cast<std::int16_t*>(data), wanted);
    if (given > 0) {
      pa_stream_write(stream, data, static_cast<std::size_t>(given) * kBytesPerFrame, nullptr, 0,
                      PA_SEEK_RELATIVE);
    } else {
      pa_stream_cancel_write(stream);
    }
    if (given < wanted) {
      playback.source_ended_ = true;
      // The server waits for a full prebuffer before it plays; a shorter sound never fills it.
      if (pa_operation* started = pa_stream_trigger(stream, nullptr, nullptr)) {
        pa_operation_unref(started);
      }
    }
    bytes -= static_cast<std::size_t>(given) * kBytesPerFrame;
  }
}

void PulsePlayback::OnUnderflow(pa_stream*, void* self) {
  auto& playback = *static_cast<PulsePlayback*>(self);
  // Running out before the source ended is a hiccup the server recovers from, not the end.
  if (playback.source_ended_) playback.drained_ = true;
}

template <typename Ready, typename Failed>
bool PulsePlayback::WaitFor(Ready ready, Failed failed) {
  Deadline deadline{loop_};
  pa_mainloop_api* api = pa_threaded_mainloop_get_api(loop_);
  timeval when{};
  pa_timeval_add(pa_gettimeofday(&when), kLongestWaitMicroseconds);
  pa_time_event* timer = api->time_new(api, &when, OnDeadline, &deadline);
  while (!ready() && !failed() && !deadline.passed) pa_threaded_mainloop_wait(loop_);
  api->time_free(timer);
  return ready();
}

bool PulsePlayback::Connect() {
  if (context_ && pa_context_get_state(context_) == PA_CONTEXT_READY) return true;
  if (context_) {
    pa_context_disconnect(context_);
    pa_context_unref(context_);
  }
  context_ = pa_context_new(pa_threaded_mainloop_get_api(loop_), "Quillforge");
  if (!context_) return false;
  pa_context_set_state_callback(context_, OnContextState, this);
  // No server of our own making: a desktop starts its server on the socket's first use, and
  // spawning one could hold the sound thread for seconds.
  if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) return false;
  return WaitFor([&] { return pa_context_get_state(context_) == PA_CONTEXT_READY; },
                 [&] { return !PA_CONTEXT_IS_GOOD(pa_context_get_state(context_)); });
}

std::optional<PlaybackFault> PulsePlayback::Open(PcmSource& source) {
  pa_threaded_mainloop_lock(loop_);
  Close();
  std::optional<PlaybackFault> fault;
  if (!Connect()) {
    fault = PlaybackFault::kNoServer;
  } else {
    stream_ = pa_stream_new(context_, "Quillforge", &kSpec, nullptr);
  }
  if (stream_) {
    source_ = &source;
    source_ended_ = false;
    drained_ = false;
    pa_stream_set_state_callback(stream_, OnStreamState, this);
    pa_stream_set_write_callback(stream_, OnWrite, this);
    pa_stream_set_underflow_callback(stream_, OnUnderflow, this);
    const auto buffer = static_cast<std::uint32_t>(pa_usec_to_bytes(kBufferMicroseconds, &kSpec));
    const auto any = static_cast<std::uint32_t>(-1);
    const pa_buffer_attr attributes{any, buffer, any, any, any};
    const auto flags = static_cast<pa_stream_flags_t>(
        PA_STREAM_INTERPOLATE_TIMING | PA_STREAM_AUTO_TIMING_UPDATE | PA_STREAM_ADJUST_LATENCY);
    const bool opened =
        pa_stream_connect_playback(stream_, nullptr, &attributes, flags, nullptr, nullptr) >= 0 &&
        WaitFor([&] { return pa_stream_get_state(stream_) == PA_STREAM_READY; },
                [&] { return !PA_STREAM_IS_GOOD(pa_stream_get_state(stream_)); });
    if (!opened) {
      Close();
      fault = PlaybackFault::kNoStream;
    }
  } else if (!fault) {
    fault = PlaybackFault::kNoStream;
  }
  pa_threaded_mainloop_unlock(loop_);
  return fault;
}

void PulsePlayback::Close() {
  pa_threaded_mainloop_lock(loop_);
  if (stream_) {
    pa_stream_set_write_callback(stream_, nullptr, nullptr);
    pa_stream_set_underflow_callback(stream_, nullptr, nullptr);
    pa_stream_set_state_callback(stream_, nullptr, nullptr);
    // Disconnecting drops what the server holds of the stream: nothing more sounds.
    pa_stream_disconnect(stream_);
    pa_stream_unref(stream_);
    stream_ = nullptr;
  }
  source_ = nullptr;
  pa_threaded_mainloop_unlock(loop_);
}

bool PulsePlayback::Drained() {
  pa_threaded_mainloop_lock(loop_);
  const bool drained = stream_ && drained_;
  pa_threaded_mainloop_unlock(loop_);
  return drained;
}

std::optional<std::int64_t> PulsePlayback::PlayedFrames() {
  pa_threaded_mainloop_lock(loop_);
  std::optional<std::int64_t> played;
  if (stream_ && pa_stream_get_state(stream_) == PA_STREAM_READY) {
    pa_usec_t time = 0;
    if (pa_stream_get_time(stream_, &time) < 0) time = 0;  // no timing yet: nothing played
    // To the nearest frame, so that the end is seen.
    played = static_cast<std::int64_t>((time * kOutputRate + 500'000) / 1'000'000);
  }
  pa_threaded_mainloop_unlock(loop_);
  return played;
}

}  // namespace quillforge
