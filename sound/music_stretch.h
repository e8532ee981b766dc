// The music played slower without changing its pitch: Rubber Band's R2 engine, offline.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "sound/decoded_music.h"

namespace quillforge {

// The music from frame first_frame on, slowed to speed_percent (50..90): output frame i sounds
// what music frame first_frame + i x speed sounds, frames outside the music silent, and there
// are exactly output_frames of it. The output is read in order, a piece at a time, so a long play
// is never held whole. Construction studies the whole span (Rubber Band's offline mode needs it
// before its first output): some 8 ms a second of music.
class MusicStretch {
 public:
  // Reads output_frames x speed music frames from first_frame, and a pre-roll and a post-roll
  // around them whose output is dropped.
  MusicStretch(const DecodedMusic& music, std::int64_t first_frame, std::int64_t output_frames,
               int speed_percent);
  ~MusicStretch();
  MusicStretch(const MusicStretch&) = delete;
  MusicStretch& operator=(const MusicStretch&) = delete;

  // The next out.size() / 2 frames, interleaved stereo; silence past the end.
  void Read(std::span<std::int16_t> out);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// The whole of such a stretch at once: output_frames frames, frame i of it output frame i.
DecodedMusic StretchedMusic(const DecodedMusic& music, std::int64_t first_frame,
                            std::int64_t output_frames, int speed_percent);

}  // namespace quillforge
