// Stretching ahead: one span held at a time, made by std::async on a thread of its own.
#include "sound/stretch_ahead.h"

#include <utility>

#include "sound/music_stretch.h"

namespace quillforge {
namespace {

std::shared_ptr<const DecodedMusic> Stretch(const std::shared_ptr<const DecodedMusic>& music,
                                            std::int64_t first_frame, std::int64_t frames,
                                            int speed_percent) {
  return std::make_shared<const DecodedMusic>(
      StretchedMusic(*music, first_frame, frames, speed_percent));
}

}  // namespace

StretchAhead::~StretchAhead() {
  if (stretched_.valid()) stretched_.wait();
}

void StretchAhead::Prepare(std::shared_ptr<const DecodedMusic> music, std::int64_t first_frame,
                           std::int64_t frames, int speed_percent) {
  Span span{std::move(music), first_frame, frames, speed_percent};
  if (span == span_ && stretched_.valid()) return;
  span_ = std::move(span);
  // The span's music is held by the task until it ends, whatever happens to span_.
  stretched_ = std::async(std::launch::async, Stretch, span_.music, first_frame, frames,
                          speed_percent)
                   .share();
}

std::shared_ptr<const DecodedMusic> StretchAhead::Get(std::shared_ptr<const DecodedMusic> music,
                                                      std::int64_t first_frame,
                                                      std::int64_t frames, int speed_percent) {
  Span span{std::move(music), first_frame, frames, speed_percent};
  if (!(span == span_ && stretched_.valid())) {
    span_ = std::move(span);
    std::promise<std::shared_ptr<const DecodedMusic>> made;
    made.set_value(Stretch(span_.music, first_frame, frames, speed_percent));
    stretched_ = made.get_future().share();
  }
  return stretched_.get();
}

}  // namespace quillforge
