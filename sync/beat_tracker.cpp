// The music goes to aubio a hop at a time, straight from the decoded frames.
#include "sync/beat_tracker.h"

#include <aubio/aubio.h>

#include <memory>

#include "sound/play_plan.h"
#include "sync/energy_onsets.h"

namespace quillforge {
namespace {

// aubio works on the mix of both channels at half the output rate: a pair of frames becomes one
// sample, which halves its work and keeps the time step of its hop.
constexpr int kFramesPerSample = 2;
constexpr uint_t kRate = kOutputRate / kFramesPerSample;
constexpr uint_t kHop = 128;
constexpr uint_t kWindow = 512;
constexpr const char* kMethod = "specflux";
// aubio's beats at this method and hop came this late on sharp drum attacks rendered at known
// times.
constexpr double kBeatLateness = 0.004;
// aubio drops a beat that falls on a hop it takes for silence, and a hop of digital silence is
// silence at any threshold; a hum far below hearing (about -140 dB) under the music keeps such
// beats, and the threshold goes below it.
constexpr smpl_t kHum = 1e-7f;
constexpr smpl_t kSilenceDb = -160;
// Hops between two reports of progress and looks at the cancel flag (about 1.4 s of music).
constexpr std::int64_t kHopsPerReport = 256;

struct TempoDeleter {
  void operator()(aubio_tempo_t* tempo) const { del_aubio_tempo(tempo); }
};
struct VectorDeleter {
  void operator()(fvec_t* vector) const { del_fvec(vector); }
};

}  // namespace

std::optional<TrackedBeats> TrackBeats(const DecodedMusic& music, const std::atomic<bool>* cancel,
                                       const ProgressFunction& progress) {
  const std::unique_ptr<aubio_tempo_t, TempoDeleter> tempo(
      new_aubio_tempo(kMethod, kWindow, kHop, kRate));
  const std::unique_ptr<fvec_t, VectorDeleter> input(new_fvec(kHop));
  const std::unique_ptr<fvec_t, VectorDeleter> found(new_fvec(1));
  if (!tempo || !input || !found) return TrackedBeats{};
  aubio_tempo_set_silence(tempo.get(), kSilenceDb);

  TrackedBeats tracked;
  EnergyOnsets onsets;
  const std::int64_t frames = music.frames();
  const std::int64_t hop_frames = kHop * kFramesPerSample;
  const std::int64_t hops = (frames + hop_frames - 1) / hop_frames;
  constexpr double kScale = 1.0 / (2 * kFramesPerSample * 32768.0);
  for (std::int64_t hop = 0; hop < hops; ++hop) {
    if (hop % kHopsPerReport == 0) {
      if (cancel != nullptr && cancel->load()) return std::nullopt;
      if (progress) progress(static_cast<double>(hop) / static_cast<double>(hops));
    }
    const std::int64_t first = hop * hop_frames;
    for (uint_t i = 0; i < kHop; ++i) {
      int sum = 0;
      for (int f = 0; f < kFramesPerSample; ++f) {
        const std::int64_t frame = first + i * kFramesPerSample + f;
        if (frame < frames) sum += music.samples[2 * frame] + music.samples[2 * frame + 1];
      }
      input->data[i] = static_cast<smpl_t>(sum * kScale) + ((i & 1) != 0 ? kHum : -kHum);
    }
    aubio_tempo_do(tempo.get(), input.get(), found.get());
    if (found->data[0] != 0) {
      tracked.beats.push_back(aubio_tempo_get_last_s(tempo.get()) - kBeatLateness);
    }
    onsets.Add(input->data, kHop, static_cast<double>(hop) * kHop / kRate, kRate);
  }
  tracked.onsets = onsets.onsets();
  if (progress) progress(1);
  return tracked;
}

}  // namespace quillforge
