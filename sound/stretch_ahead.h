// The music of a slower play stretched ahead of its key, on a thread of its own: the span a play
// of a measure stretches is known before its steps are, so keypad * finds it ready.
#pragma once

#include <atomic>
#include <cstdint>
#include <future>
#include <memory>
#include <vector>

#include "sound/decoded_music.h"

namespace quillforge {

class StretchAhead {
 public:
  StretchAhead() = default;
  // Ends the stretches under way, which it waits for.
  ~StretchAhead();
  StretchAhead(const StretchAhead&) = delete;
  StretchAhead& operator=(const StretchAhead&) = delete;

  // Starts stretching the span (StretchedMusic's arguments) on a thread of its own, unless it is
  // the span held or under way. The span held before is dropped, and a stretch of another span
  // still under way is told to end: the caller never waits for it.
  void Prepare(std::shared_ptr<const DecodedMusic> music, std::int64_t first_frame,
               std::int64_t frames, int speed_percent);
  // Whether the span is held and its stretch done, so that Get returns at once.
  bool Ready(const std::shared_ptr<const DecodedMusic>& music, std::int64_t first_frame,
             std::int64_t frames, int speed_percent) const;
  // The span stretched: the one held when it is this span (waiting for it while under way),
  // else stretched now, and held for the next time.
  std::shared_ptr<const DecodedMusic> Get(std::shared_ptr<const DecodedMusic> music,
                                          std::int64_t first_frame, std::int64_t frames,
                                          int speed_percent);

 private:
  struct Span {
    std::shared_ptr<const DecodedMusic> music;  // the same decoded music, by identity
    std::int64_t first_frame = 0;
    std::int64_t frames = 0;
    int speed_percent = 0;
    bool operator==(const Span&) const = default;
  };
  // A stretch on its thread, and its flag to end early (its result is then of no use).
  struct Task {
    std::shared_future<std::shared_ptr<const DecodedMusic>> stretched;
    std::shared_ptr<std::atomic<bool>> ended;
  };
  // Tells the held task, if any, to end, and keeps it until its thread is done (an abandoned
  // std::async future would wait for it when dropped).
  void Drop();

  Span span_;
  Task held_;
  std::vector<Task> ending_;
};

}  // namespace quillforge
