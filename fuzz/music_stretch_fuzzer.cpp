// Feeds arbitrary music (the bytes as 16-bit stereo frames, as any file may decode to) with an
// arbitrary span and speed to a slower play's stretch, whole and in pieces: it gives exactly the
// frames asked for, and the pieces are the whole.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <vector>

#include "sound/music_stretch.h"
#include "sound/play_plan.h"
#include "sound/play_speed.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quillforge;
  constexpr std::size_t kHeader = 4;
  if (size < kHeader) return 0;
  // 50 to 90 %; a span from 1.3 s before the music's start to 1.3 s into it; up to 0.5 s long.
  const int speed = kSlowestSpeedPercent + (data[0] % 5) * kSpeedStepPercent;
  const std::int64_t first = static_cast<std::int8_t>(data[1]) * 480;
  const std::int64_t frames = 1 + (std::int64_t{data[2]} << 8 | data[3]) % (kOutputRate / 2);
  DecodedMusic music;
  music.samples.resize((size - kHeader) / 4 * kOutputChannels);
  if (!music.samples.empty()) {
    std::memcpy(music.samples.data(), data + kHeader, music.samples.size() * sizeof(std::int16_t));
  }

  const DecodedMusic whole = StretchedMusic(music, first, frames, speed);
  if (whole.frames() != frames) std::abort();
  MusicStretch stretch(music, first, frames, speed);
  std::vector<std::int16_t> pieces(whole.samples.size());
  const std::size_t piece = static_cast<std::size_t>(2 * (1 + data[3] % 97));
  for (std::size_t at = 0; at < pieces.size(); at += piece) {
    stretch.Read(std::span(pieces).subspan(at, std::min(piece, pieces.size() - at)));
  }
  if (pieces != whole.samples) std::abort();
  return 0;
}
