// The frames a play hands to the sound server: the sound from its start, then from its loop start
// again while looping, a sound queued meanwhile taking over at the next wrap.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace quillforge {

// Which queued sound of a loop took over last: its number, and the frame of the play (counted as
// the frames handed over) at which its loop start was handed over. Number 0: none.
struct TakeOver {
  std::int64_t sound = 0;
  std::int64_t frame = 0;
};

// Read and written from both threads.
class TakeOverRecord {
 public:
  void Set(TakeOver take_over) {
    const std::lock_guard lock(mutex_);
    take_over_ = take_over;
  }
  TakeOver Get() const {
    const std::lock_guard lock(mutex_);
    return take_over_;
  }

 private:
  mutable std::mutex mutex_;
  TakeOver take_over_;
};

// Filled from the sound server's thread, loaded and halted from the stream's: every member is
// behind one lock. Once halted it gives nothing more.
class PcmSource {
 public:
  // Counts every frame handed over in handed and notes each take-over in taken, which the
  // stream owns.
  PcmSource(std::atomic<std::int64_t>& handed, TakeOverRecord& taken)
      : handed_(handed), taken_(taken) {}
  // Interleaved stereo frames; with loop, after the end again from frame loop_start.
  void Load(std::shared_ptr<const std::vector<std::int16_t>> sound, std::int64_t loop_start,
            bool loop);
  // While looping: from the next wrap on the loop plays this sound from loop_start, numbered
  // `number` (above 0) for TakeOver. A sound queued before the wrap replaces one queued earlier.
  void Queue(std::shared_ptr<const std::vector<std::int16_t>> sound, std::int64_t loop_start,
             std::int64_t number);
  void Halt();
  // Writes up to `frames` frames into out and returns how many; fewer only once the sound has
  // ended (or was halted).
  std::int64_t Fill(std::int16_t* out, std::int64_t frames);

 private:
  std::mutex mutex_;
  std::shared_ptr<const std::vector<std::int16_t>> sound_;
  std::int64_t loop_start_ = 0;
  bool loop_ = false;
  std::int64_t position_ = 0;  // the next frame to hand over
  struct Queued {
    std::shared_ptr<const std::vector<std::int16_t>> sound;
    std::int64_t loop_start = 0;
    std::int64_t number = 0;
  };
  std::optional<Queued> queued_;
  std::atomic<std::int64_t>& handed_;
  TakeOverRecord& taken_;
};

}  // namespace quillforge
