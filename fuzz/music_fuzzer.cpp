// Feeds arbitrary bytes to the music decoder (WAV, FLAC, Ogg Vorbis, Opus, MP3 through
// libsndfile, then libsamplerate): it either refuses them with a message naming the file, or
// gives whole stereo frames no longer than the limit allows; what it gives goes on to the tempo
// detector, which finds no tempo or a sane one.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "sound/music_file.h"
#include "sound/play_plan.h"
#include "sync/beat_fit.h"
#include "sync/tempo_detection.h"

namespace {

// Far below the editor's 20 minutes, so that a tiny file that decodes to a long silence (FLAC's
// constant frames, say) costs each run little.
constexpr double kLongestFuzzedSeconds = 2;
// The detector hears the music over and over for this long: long enough for the tracker's first
// beats and the fit, short enough to keep each run cheap.
constexpr double kDetectedSeconds = 6;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quillforge;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  try {
    const DecodedMusic music = DecodeMusicBytes(bytes, "fuzz.ogg", nullptr, kLongestFuzzedSeconds);
    if (music.samples.size() % kOutputChannels != 0) std::abort();
    // The resampler may add a few frames of its own at the end.
    if (music.frames() > kLongestFuzzedSeconds * kOutputRate + kOutputRate) std::abort();
    DecodedMusic looped;
    const std::size_t wanted = static_cast<std::size_t>(kDetectedSeconds * kOutputRate) * 2;
    while (!music.samples.empty() && looped.samples.size() < wanted) {
      looped.samples.insert(looped.samples.end(), music.samples.begin(), music.samples.end());
    }
    const std::optional<TempoResult> tempo = DetectTempo(looped);
    if (!tempo) std::abort();  // nothing cancelled it
    for (const TempoCandidate& candidate : tempo->candidates) {
      if (!(candidate.bpm >= kSlowestBpm / 2 && candidate.bpm <= 2 * kFastestBpm)) std::abort();
      if (!std::isfinite(candidate.offset)) std::abort();
    }
  } catch (const MusicFileError& error) {
    if (std::string_view(error.what()).find("fuzz.ogg") == std::string_view::npos) std::abort();
  }
  return 0;
}
