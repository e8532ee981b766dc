// The play's frames from memory, wrapping at the end of a loop.
#include "sound/pcm_source.h"

#include <algorithm>
#include <cstring>

#include "sound/play_plan.h"

namespace quillforge {

void PcmSource::Load(std::shared_ptr<const std::vector<std::int16_t>> sound,
                     std::int64_t loop_start, bool loop) {
  // Everything from the previous sound is cleared under the one lock, so a fill on the other
  // thread sees either the old play or the new one at frame 0, never a mix.
  const std::lock_guard lock(mutex_);
  sound_ = std::move(sound);
  loop_start_ = loop_start;
  loop_ = loop;
  position_ = 0;
  handed_ = 0;
  queued_.reset();
  taken_.Set({});
}

void PcmSource::Queue(std::shared_ptr<const std::vector<std::int16_t>> sound,
                      std::int64_t loop_start, std::int64_t number) {
  const std::lock_guard lock(mutex_);
  // Only a wrap takes a queued sound, so without a loop, or once halted, it is dropped here.
  if (!sound_ || !loop_) return;
  queued_ = Queued{std::move(sound), loop_start, number};
}

void PcmSource::Halt() {
  const std::lock_guard lock(mutex_);
  sound_.reset();
}

std::int64_t PcmSource::Fill(std::int16_t* out, std::int64_t wanted) {
  const std::lock_guard lock(mutex_);
  if (!sound_) return 0;
  auto frames = static_cast<std::int64_t>(sound_->size() / kOutputChannels);
  std::int64_t given = 0;
  while (given < wanted) {
    if (position_ >= frames) {
      // A loop start at or past the end would leave no frames to copy, and this loop would never
      // finish.
      if (!loop_ || loop_start_ >= frames) break;
      if (queued_) {
        sound_ = std::move(queued_->sound);
        loop_start_ = queued_->loop_start;
        frames = static_cast<std::int64_t>(sound_->size() / kOutputChannels);
        // handed_ grows only after the loop, so the frames given in this call are added: 9600
        // handed before and 100 given now record frame 9700.
        taken_.Set({queued_->number, handed_.load() + given});
        queued_.reset();
        if (loop_start_ >= frames) break;
      }
      position_ = loop_start_;
    }
    const std::int64_t n = std::min(wanted - given, frames - position_);
    std::memcpy(out + given * kOutputChannels, sound_->data() + position_ * kOutputChannels,
                static_cast<std::size_t>(n * kOutputChannels) * sizeof(std::int16_t));
    given += n;
    position_ += n;
  }
  handed_ += given;
  return given;
}

}  // namespace quillforge
