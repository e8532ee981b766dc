// Stretching ahead: one span held at a time, made by std::async on a thread of its own, in pieces
// so that a stretch no longer wanted ends at the next piece.
#include "sound/stretch_ahead.h"

#include <algorithm>
#include <chrono>
#include <span>
#include <utility>

#include "sound/music_stretch.h"
#include "sound/play_plan.h"

namespace quillforge {
namespace {

// A tenth of a second of output: how long an unwanted stretch goes on at most.
constexpr std::int64_t kPieceFrames = kOutputRate / 10;

// Taking music by value keeps it alive while MusicStretch reads it, even if the caller lets go.
// Returns null once ended is set; with no flag, as from Get, it runs to the end.
std::shared_ptr<const DecodedMusic> Stretch(std::shared_ptr<const DecodedMusic> music,
                                            std::int64_t first_frame, std::int64_t frames,
                                            int speed_percent,
                                            std::shared_ptr<std::atomic<bool>> ended) {
  auto stretched = std::make_shared<DecodedMusic>();
  stretched->samples.resize(static_cast<std::size_t>(frames * kOutputChannels));
  MusicStretch stretch(*music, first_frame, frames, speed_percent);
  const std::span<std::int16_t> out(stretched->samples);
  // The step counts samples, not frames, and the last piece may be short: 0.25 s of output is read
  // as 0.1, 0.1 and 0.05 s.
  for (std::size_t at = 0; at < out.size(); at += kPieceFrames * kOutputChannels) {
    if (ended && ended->load()) return nullptr;
    stretch.Read(out.subspan(at, std::min<std::size_t>(kPieceFrames * kOutputChannels,
                                                       out.size() - at)));
  }
  return stretched;
}

// Polls without blocking. The future must be valid.
bool Done(const std::shared_future<std::shared_ptr<const DecodedMusic>>& future) {
  return future.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

}  // namespace

StretchAhead::~StretchAhead() {
  Drop();
  for (const Task& task : ending_) task.stretched.wait();
}

// A result made by Get has no flag and is already done, so it is simply let go.
void StretchAhead::Drop() {
  if (held_.stretched.valid() && held_.ended) {
    held_.ended->store(true);
    ending_.push_back(std::move(held_));
  }
  held_ = Task{};
  // Only finished tasks are erased, so this does not block; the others stay for a later call or
  // the destructor.
  std::erase_if(ending_, [](const Task& task) { return Done(task.stretched); });
}

void StretchAhead::Prepare(std::shared_ptr<const DecodedMusic> music, std::int64_t first_frame,
                           std::int64_t frames, int speed_percent) {
  Span span{std::move(music), first_frame, frames, speed_percent};
  // An equal span is not enough: a default span_ may match while nothing is held.
  if (span == span_ && held_.stretched.valid()) return;
  Drop();
  span_ = std::move(span);
  held_.ended = std::make_shared<std::atomic<bool>>(false);
  // The async policy matters: a deferred task would never look ready to Done. Sharing the future
  // lets Get read the result repeatedly.
  held_.stretched = std::async(std::launch::async, Stretch, span_.music, first_frame, frames,
                               speed_percent, held_.ended)
                        .share();
}

bool StretchAhead::Ready(const std::shared_ptr<const DecodedMusic>& music,
                         std::int64_t first_frame, std::int64_t frames, int speed_percent) const {
  return span_ == Span{music, first_frame, frames, speed_percent} && held_.stretched.valid() &&
         Done(held_.stretched);
}

std::shared_ptr<const DecodedMusic> StretchAhead::Get(std::shared_ptr<const DecodedMusic> music,
                                                      std::int64_t first_frame,
                                                      std::int64_t frames, int speed_percent) {
  Span span{std::move(music), first_frame, frames, speed_percent};
  if (!(span == span_ && held_.stretched.valid())) {
    Drop();
    span_ = std::move(span);
    // An already fulfilled promise gives a stretch made on the caller's thread the same form as
    // one from Prepare.
    std::promise<std::shared_ptr<const DecodedMusic>> made;
    made.set_value(Stretch(span_.music, first_frame, frames, speed_percent, nullptr));
    held_.stretched = made.get_future().share();
  }
  // Rethrows whatever the stretch threw on its thread.
  return held_.stretched.get();
}

}  // namespace quillforge
