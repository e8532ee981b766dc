// The sound's speed against its floors: key to first sample at the sink against a bare libpulse
// stream handed a ready sound; decoding a three-minute Ogg song against libsndfile alone; mixing a
// measure with its lead-in against the time the sound itself lasts. The sound benchmarks start
// their own PulseAudio server with a null sink, as the start-up benchmark starts its own X server.
#include <benchmark/benchmark.h>
#include <pulse/simple.h>
#include <sndfile.h>
#include <time.h>

#include <QCoreApplication>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "bench/ratio_reporter.h"
#include "document/chart_document.h"
#include "model/measure_line.h"
#include "sound/mixer.h"
#include "sound/music_file.h"
#include "sound/play_plan.h"
#include "sound/play_speed.h"
#include "sound/player.h"
#include "tests/sound/music_test_files.h"
#include "tests/sound/sound_server.h"

namespace quillforge::bench {
namespace {

using namespace std::chrono_literals;

double Now() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The private server and a recorder of its sink's monitor in 5 ms chunks, each stamped with the
// monotonic clock when it arrives: the first sound's time is its chunk's stamp. The null sink
// renders ahead in blocks, so a chunk's frames are not spread over the 5 ms before it arrives,
// and the stamp is when the sound is known to have been played.
class SinkWatch {
 public:
  SinkWatch() {
    pa_sample_spec spec{PA_SAMPLE_S16LE, kOutputRate, kOutputChannels};
    pa_buffer_attr attributes{};
    attributes.maxlength = static_cast<std::uint32_t>(-1);
    attributes.fragsize = kChunkFrames * 4;
    int error = 0;
    recorder_ = pa_simple_new(nullptr, "quillforge-bench", PA_STREAM_RECORD,
                              "quillforge_test.monitor", "watch", &spec, nullptr, &attributes,
                              &error);
    if (recorder_ == nullptr) std::abort();
    thread_ = std::thread([this] { Record(); });
  }
  ~SinkWatch() {
    stop_ = true;
    thread_.join();
    pa_simple_free(recorder_);
  }
  // Forgets what was heard; the next sound's time comes from SoundTime.
  void Reset() {
    const std::lock_guard lock(mutex_);
    sound_time_ = 0;
  }
  // The monotonic time of the first non-zero frame since Reset; waits up to two seconds.
  double SoundTime() {
    const auto deadline = std::chrono::steady_clock::now() + 2s;
    while (std::chrono::steady_clock::now() < deadline) {
      {
        const std::lock_guard lock(mutex_);
        if (sound_time_ != 0) return sound_time_;
      }
      QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
      std::this_thread::sleep_for(200us);
    }
    std::abort();
  }
  // Waits until a whole chunk is silent.
  // The null sink wakes on a cadence of its own: a wait of a different length each time spreads
  // the key over it, the same way on every side, so that a median is not the luck of one phase.
  void AwaitSilence() {
    ++waits_;
    std::this_thread::sleep_for(150ms + (waits_ * 37 % 100) * 100us);
    QCoreApplication::processEvents();
    Reset();
  }

 private:
  static constexpr int kChunkFrames = 48;

  void Record() {
    std::int16_t chunk[kChunkFrames * kOutputChannels];
    while (!stop_) {
      int error = 0;
      if (pa_simple_read(recorder_, chunk, sizeof chunk, &error) < 0) return;
      const double arrived = Now();
      for (int f = 0; f < kChunkFrames; ++f) {
        if (chunk[f * kOutputChannels] == 0) continue;
        const std::lock_guard lock(mutex_);
        if (sound_time_ == 0) sound_time_ = arrived;
        break;
      }
    }
  }

  pa_simple* recorder_ = nullptr;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  double sound_time_ = 0;
  int waits_ = 0;
};

testing::SoundServer& Server() {
  static testing::SoundServer server;
  return server;
}

// A measure of sixteen steps after a lead-in at 120 BPM, a click on the very first sample.
Chart BusyChart() {
  Chart chart;
  chart.measure.measure_no = 2;
  chart.measure.steps.fill(kLeft);
  chart.chart_lines = {"#001:1111"};
  return chart;
}

// The time from start() to the first sound at the sink, after ten warm-up plays: the server's
// first streams of a run come out sooner than later ones, so every side measures after the same
// warm-up and the order they run in does not decide.
void TimeToFirstSample(benchmark::State& state, const std::function<void()>& start,
                       const std::function<void()>& stop) {
  Server();
  SinkWatch watch;
  for (int warm_up = 0; warm_up < 10; ++warm_up) {
    watch.AwaitSilence();
    start();
    watch.SoundTime();
    stop();
  }
  for (auto _ : state) {
    watch.AwaitSilence();
    const double pressed = Now();
    start();
    state.SetIterationTime(watch.SoundTime() - pressed);
    stop();
  }
}

void BM_KeyToFirstSample(benchmark::State& state) {
  Player player;
  const Chart chart = BusyChart();
  TimeToFirstSample(
      state,
      [&] { player.PlayMeasure(StepsOfChart(chart), 2, SongTiming{}, false, nullptr, false); },
      [&] { player.Stop(); });
}
BENCHMARK(BM_KeyToFirstSample)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(20)
    ->ReportAggregatesOnly(true);

// Keypad * as the window does it, on the measure in progress, its arrows and those of the measure
// before it (the lead-in) asked of the document: on a chart of two measures, and on one of
// 100,000 measures, the same play but for where it lies in the song.
Chart ChartOfMeasures(std::int32_t measures) {
  Chart chart;
  chart.measure = BusyChart().measure;
  for (std::int32_t measure_no = 1; measure_no <= measures; ++measure_no) {
    chart.measure.measure_no = measure_no;
    if (measure_no < measures) chart.chart_lines.push_back(FormatMeasureLine(chart.measure));
  }
  return chart;
}

void KeyToFirstSampleOn(benchmark::State& state, std::int32_t measures) {
  Player player;
  ChartDocument document(ChartOfMeasures(measures));
  const StepsOfMeasure steps = [&](std::int32_t n) { return document.StepsOfMeasure(n); };
  TimeToFirstSample(
      state, [&] { player.PlayMeasure(steps, measures, SongTiming{}, false, nullptr, false); },
      [&] { player.Stop(); });
}

void BM_KeyOnTwoMeasureChart(benchmark::State& state) {
  KeyToFirstSampleOn(state, 2);
}
BENCHMARK(BM_KeyOnTwoMeasureChart)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(20)
    ->ReportAggregatesOnly(true);

void BM_KeyOn100000MeasureChart(benchmark::State& state) {
  KeyToFirstSampleOn(state, 100000);
}
BENCHMARK(BM_KeyOn100000MeasureChart)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(20)
    ->ReportAggregatesOnly(true);

// A play after nine others in the same player against the first: a stream that shrinks or
// waits as plays go on shows here.
void KeyToFirstSampleOfPlay(benchmark::State& state, int play) {
  Server();
  SinkWatch watch;
  const Chart chart = BusyChart();
  for (auto _ : state) {
    Player player;
    for (int earlier = 1; earlier < play; ++earlier) {
      watch.AwaitSilence();
      player.PlayMeasure(StepsOfChart(chart), 2, SongTiming{}, false, nullptr, false);
      watch.SoundTime();
      player.Stop();
    }
    watch.AwaitSilence();
    const double pressed = Now();
    player.PlayMeasure(StepsOfChart(chart), 2, SongTiming{}, false, nullptr, false);
    state.SetIterationTime(watch.SoundTime() - pressed);
    player.Stop();
  }
}

void BM_FirstPlayKeyToSound(benchmark::State& state) {
  KeyToFirstSampleOfPlay(state, 1);
}
BENCHMARK(BM_FirstPlayKeyToSound)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

void BM_TenthPlayKeyToSound(benchmark::State& state) {
  KeyToFirstSampleOfPlay(state, 10);
}
BENCHMARK(BM_TenthPlayKeyToSound)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

// The floor: a bare libpulse stream, with the player's buffer, opened on the default sink and
// handed the start of the mixed sound.
void BM_BareStreamToFirstSample(benchmark::State& state) {
  const std::vector<std::int16_t> sound =
      MixPlan(MakePlayPlan(BusyChart(), 2, 2, SongTiming{}, true), nullptr);
  const pa_sample_spec spec{PA_SAMPLE_S16LE, kOutputRate, kOutputChannels};
  const auto any = static_cast<std::uint32_t>(-1);
  const pa_buffer_attr attributes{any, static_cast<std::uint32_t>(pa_usec_to_bytes(100'000, &spec)),
                                  any, any, any};
  // More than the buffer, so that the server starts it as it would a long play.
  const std::size_t bytes = static_cast<std::size_t>(kOutputRate / 5 * kOutputChannels) * 2;
  pa_simple* stream = nullptr;
  TimeToFirstSample(
      state,
      [&] {
        int error = 0;
        stream = pa_simple_new(nullptr, "quillforge-bench", PA_STREAM_PLAYBACK, nullptr, "floor",
                               &spec, nullptr, &attributes, &error);
        if (stream == nullptr || pa_simple_write(stream, sound.data(), bytes, &error) < 0) {
          std::abort();
        }
      },
      [&] {
        int error = 0;
        pa_simple_flush(stream, &error);
        pa_simple_free(stream);
      });
}
BENCHMARK(BM_BareStreamToFirstSample)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(20)
    ->ReportAggregatesOnly(true);

// A three-minute song of tones and noise, encoded to Ogg Vorbis once for the run.
const std::filesystem::path& OggSong() {
  static const std::filesystem::path path = [] {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("quillforge-bench-ogg-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    constexpr std::int64_t kFrames = 180 * kOutputRate;
    std::vector<std::int16_t> song = testing::MarkedSong(kFrames, kOutputRate, {});
    std::uint32_t noise = 1;
    for (std::int16_t& sample : song) {
      noise = noise * 1664525 + 1013904223;
      sample = static_cast<std::int16_t>(sample + static_cast<std::int16_t>(noise >> 20) - 2048);
    }
    testing::WriteWav(folder / "song.wav", song, 2, kOutputRate);
    testing::RunTool({"oggenc", "--quiet", "-o", folder / "song.ogg", folder / "song.wav"});
    std::filesystem::remove(folder / "song.wav");
    return folder / "song.ogg";
  }();
  return path;
}

void BM_DecodeOggSong(benchmark::State& state) {
  const std::string path = OggSong();
  for (auto _ : state) benchmark::DoNotOptimize(DecodeMusicFile(path).samples.data());
}
BENCHMARK(BM_DecodeOggSong)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(20)->ReportAggregatesOnly(true);

// The floor: libsndfile alone reading the file to 16-bit samples in memory.
void BM_LibsndfileOggSong(benchmark::State& state) {
  const std::string path = OggSong();
  for (auto _ : state) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    std::vector<short> samples(static_cast<std::size_t>(info.frames * info.channels));
    benchmark::DoNotOptimize(sf_readf_short(file, samples.data(), info.frames));
    sf_close(file);
  }
}
BENCHMARK(BM_LibsndfileOggSong)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(20)->ReportAggregatesOnly(true);

// Planning and mixing the measure with its lead-in over decoded music: what a key costs before
// the stream.
void BM_MixMeasure(benchmark::State& state) {
  static const DecodedMusic music = DecodeMusicFile(OggSong());
  const Chart chart = BusyChart();
  for (auto _ : state) {
    const PlayPlan plan = MakePlayPlan(chart, 2, 2, SongTiming{}, false);
    benchmark::DoNotOptimize(MixPlan(plan, &music).data());
  }
}
BENCHMARK(BM_MixMeasure)->Unit(benchmark::kMicrosecond)->Repetitions(20)->ReportAggregatesOnly(true);

// The floor: the time the same sound lasts, two measures at 120 BPM.
void BM_MeasureSoundDuration(benchmark::State& state) {
  for (auto _ : state) state.SetIterationTime(4.0);
}
BENCHMARK(BM_MeasureSoundDuration)->UseManualTime()->Iterations(1)->Repetitions(20)->ReportAggregatesOnly(true);

// Keypad * over decoded music, the same measure at full speed and at 50 %: what slower practice
// costs the first sound. The window stretches the music of the measure on show ahead, after every
// key (Player::Prepare), so the key finds it ready ("ahead"); "cold" is a key that comes before
// the stretch could be made (two copies of the music taking turns, so nothing is ever held).
enum class Stretch { kAhead, kCold };

void KeyWithMusicAt(benchmark::State& state, int speed_percent, Stretch stretch) {
  static const std::shared_ptr<const DecodedMusic> musics[] = {
      std::make_shared<const DecodedMusic>(DecodeMusicFile(OggSong())),
      std::make_shared<const DecodedMusic>(DecodeMusicFile(OggSong()))};
  Server();
  SinkWatch watch;
  Player player;
  player.SetSpeed(speed_percent);
  const Chart chart = BusyChart();
  int play = 0;
  const auto key = [&] {
    const auto& music = musics[stretch == Stretch::kCold ? play++ % 2 : 0];
    if (stretch == Stretch::kAhead) {
      player.Prepare(2, SongTiming{}, music);
      std::this_thread::sleep_for(1s);  // the author looking at the measure
    }
    watch.AwaitSilence();
    const double pressed = Now();
    player.PlayMeasure(StepsOfChart(chart), 2, SongTiming{}, true, music, false);
    return watch.SoundTime() - pressed;
  };
  for (int warm_up = 0; warm_up < 10; ++warm_up) {
    key();
    player.Stop();
  }
  for (auto _ : state) {
    state.SetIterationTime(key());
    player.Stop();
  }
}

void BM_KeyWithMusicAtFullSpeed(benchmark::State& state) {
  KeyWithMusicAt(state, kFullSpeedPercent, Stretch::kCold);
}
BENCHMARK(BM_KeyWithMusicAtFullSpeed)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(20)
    ->ReportAggregatesOnly(true);

void BM_KeyWithMusicAtHalfSpeed(benchmark::State& state) {
  KeyWithMusicAt(state, kSlowestSpeedPercent, Stretch::kAhead);
}
BENCHMARK(BM_KeyWithMusicAtHalfSpeed)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(20)
    ->ReportAggregatesOnly(true);

void BM_KeyWithMusicAtHalfSpeedCold(benchmark::State& state) {
  KeyWithMusicAt(state, kSlowestSpeedPercent, Stretch::kCold);
}
BENCHMARK(BM_KeyWithMusicAtHalfSpeedCold)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

// A loop's pass at 50 %: planning and mixing the measure with its lead-in over decoded music, the
// music stretched (4 s of music, 8 s of sound), on one thread: its CPU against the music's length.
void BM_MixMeasureAtHalfSpeed(benchmark::State& state) {
  static const DecodedMusic music = DecodeMusicFile(OggSong());
  const Chart chart = BusyChart();
  for (auto _ : state) {
    const PlayPlan plan = MakePlayPlan(chart, 2, 2, SongTiming{}, false, kSlowestSpeedPercent);
    benchmark::DoNotOptimize(MixPlan(plan, &music).data());
  }
}
BENCHMARK(BM_MixMeasureAtHalfSpeed)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

const int kKeyRatio =
    AddRatio({"BM_KeyToFirstSample/iterations:1/repeats:20/manual_time",
              "BM_BareStreamToFirstSample/iterations:1/repeats:20/manual_time", 1.2});
const int kLongChartRatio =
    AddRatio({"BM_KeyOn100000MeasureChart/iterations:1/repeats:20/manual_time",
              "BM_KeyOnTwoMeasureChart/iterations:1/repeats:20/manual_time", 1.1});
const int kTenthPlayRatio =
    AddRatio({"BM_TenthPlayKeyToSound/iterations:1/repeats:10/manual_time",
              "BM_FirstPlayKeyToSound/iterations:1/repeats:10/manual_time", 1.2});
const int kDecodeRatio = AddRatio({"BM_DecodeOggSong/iterations:1/repeats:20",
                                   "BM_LibsndfileOggSong/iterations:1/repeats:20", 1.2});
const int kMixRatio = AddRatio({"BM_MixMeasure/repeats:20",
                                "BM_MeasureSoundDuration/iterations:1/repeats:20/manual_time", 0.001});
const int kSlowKeyRatio =
    AddRatio({"BM_KeyWithMusicAtHalfSpeed/iterations:1/repeats:20/manual_time",
              "BM_KeyWithMusicAtFullSpeed/iterations:1/repeats:20/manual_time", 1.5});
const int kColdSlowKeyRatio =
    AddRatio({"BM_KeyWithMusicAtHalfSpeedCold/iterations:1/repeats:10/manual_time",
              "BM_KeyWithMusicAtFullSpeed/iterations:1/repeats:20/manual_time", 0});
const int kSlowMixRatio =
    AddRatio({"BM_MixMeasureAtHalfSpeed/iterations:1/repeats:10",
              "BM_MeasureSoundDuration/iterations:1/repeats:20/manual_time", 0.2});

}  // namespace
}  // namespace quillforge::bench
