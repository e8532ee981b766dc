// The tempo search on a minute of music: its time is the CPU a minute of music costs (one
// thread), next to the floor of any spectral method, aubio's phase vocoder and spectral flux
// over the same samples at the same hop.
#include <aubio/aubio.h>
#include <benchmark/benchmark.h>

#include "bench/ratio_reporter.h"
#include "sync/tempo_detection.h"
#include "tests/sync/drum_music.h"

namespace quillforge::bench {
namespace {

constexpr double kMinute = 60;
// As the tracker works: both channels mixed, a pair of frames a sample, 24 kHz, hop 128.
constexpr uint_t kRate = 24000;
constexpr uint_t kHop = 128;
constexpr uint_t kWindow = 512;

const DecodedMusic& Minute() {
  static const DecodedMusic music = testing::DrumMusic(128, 0.5, kMinute);
  return music;
}

void BM_DetectTempoMinute(benchmark::State& state) {
  const DecodedMusic& music = Minute();
  for (auto _ : state) benchmark::DoNotOptimize(DetectTempo(music));
}
BENCHMARK(BM_DetectTempoMinute)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_SpectralFluxMinute(benchmark::State& state) {
  const DecodedMusic& music = Minute();
  aubio_pvoc_t* vocoder = new_aubio_pvoc(kWindow, kHop);
  aubio_specdesc_t* flux = new_aubio_specdesc("specflux", kWindow);
  fvec_t* input = new_fvec(kHop);
  cvec_t* spectrum = new_cvec(kWindow);
  fvec_t* value = new_fvec(1);
  for (auto _ : state) {
    const std::int64_t hops = music.frames() / (2 * kHop);
    for (std::int64_t hop = 0; hop < hops; ++hop) {
      for (uint_t i = 0; i < kHop; ++i) {
        const std::size_t at = static_cast<std::size_t>((hop * kHop + i) * 4);
        input->data[i] = static_cast<smpl_t>(music.samples[at] + music.samples[at + 1] +
                                             music.samples[at + 2] + music.samples[at + 3]) /
                         (4 * 32768.0f);
      }
      aubio_pvoc_do(vocoder, input, spectrum);
      aubio_specdesc_do(flux, spectrum, value);
    }
    benchmark::DoNotOptimize(value->data[0]);
  }
  del_fvec(value);
  del_cvec(spectrum);
  del_fvec(input);
  del_aubio_specdesc(flux);
  del_aubio_pvoc(vocoder);
}
BENCHMARK(BM_SpectralFluxMinute)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

const int kSyncRatio =
    AddRatio({"BM_DetectTempoMinute/repeats:5", "BM_SpectralFluxMinute/repeats:5", 0});

}  // namespace
}  // namespace quillforge::bench
