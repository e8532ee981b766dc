// Test songs: generated samples, the WAV writer, the encoders, libsndfile's own decoding.
#include "tests/sound/music_test_files.h"

#include <sndfile.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <numbers>
#include <stdexcept>

#include "sound/wav_writer.h"

// Builds songs, writes them to disk, converts them with outside programs and reads them back for
// comparison. Samples from MarkedSong go through WriteWav to a file that RunTool can hand to an
// encoder; DecodedByLibsndfile then gives a stereo reference, in which LoudestNear finds a mark
// again even if encoding moved it a little. The functions share no state but the files. POSIX
// leaves environ for the program to declare; RunTool passes it on so the tool inherits this
// environment.
extern char** environ;

namespace quillforge::testing {

std::vector<std::int16_t> MarkedSong(std::int64_t frames, int rate,
                                     const std::vector<std::int64_t>& marks, int channels) {
  std::vector<std::int16_t> samples(static_cast<std::size_t>(frames * channels));
  for (std::int64_t f = 0; f < frames; ++f) {
    for (int c = 0; c < channels; ++c) {
      const double pitch = c == 0 ? 220 : 330;
      samples[static_cast<std::size_t>(f * channels + c)] = static_cast<std::int16_t>(
          std::lround(2000 * std::sin(2 * std::numbers::pi * pitch * static_cast<double>(f) / rate)));
    }
  }
  // Marks go in after the hum and replace it, at 12 times its peak of 2000, so a search by
  // loudness finds them. Each mark must lie in 0..frames-1, since nothing checks it here.
  for (const std::int64_t mark : marks) {
    for (int c = 0; c < channels; ++c) samples[static_cast<std::size_t>(mark * channels + c)] = 24000;
  }
  return samples;
}

void WriteWav(const std::filesystem::path& path, const std::vector<std::int16_t>& samples,
              int channels, int rate) {
  // The temporary stream closes at the end of this statement, so the file is complete before a
  // tool or decoder opens it.
  std::ofstream(path, std::ios::binary) << WavBytes(samples, channels, rate);
}

void WriteSoundFile(const std::filesystem::path& path, int format,
                    const std::vector<double>& samples, int channels, int rate) {
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = channels;
  info.format = format;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (file == nullptr) throw std::runtime_error("libsndfile cannot write " + path.string());
  const auto frames = static_cast<sf_count_t>(samples.size() / static_cast<std::size_t>(channels));
  const int subtype = format & SF_FORMAT_SUBMASK;
  sf_count_t written = 0;
  if (subtype == SF_FORMAT_FLOAT || subtype == SF_FORMAT_DOUBLE) {
    written = sf_writef_double(file, samples.data(), frames);
  } else {
    std::vector<int> values;
    for (const double sample : samples) {
      // Full scale needs the clamp: 1.0 becomes 2147483648, one more than an int holds, and is cut
      // to 2147483647. A sample of 0.5 becomes 1073741824, which a 16-bit type stores as 16384.
      values.push_back(static_cast<int>(
          std::clamp(std::llround(sample * 2147483648.0), -2147483648LL, 2147483647LL)));
    }
    written = sf_writef_int(file, values.data(), frames);
  }
  sf_close(file);
  if (written != frames) {
    throw std::runtime_error("libsndfile cannot write all of " + path.string());
  }
}

void RunTool(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  // posix_spawnp finds the end of the arguments by this null; the other pointers borrow argv's
  // strings, which outlive the call.
  args.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) {
    throw std::runtime_error("cannot start " + argv[0]);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // A tool killed by a signal has no exit status, so it is tested for first and counts as failed.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error(argv[0] + " failed");
}

std::vector<std::int16_t> DecodedByLibsndfile(const std::filesystem::path& path) {
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (file == nullptr) throw std::runtime_error("libsndfile cannot open " + path.string());
  std::vector<std::int16_t> samples;
  std::vector<short> chunk(static_cast<std::size_t>(4096 * info.channels));
  sf_count_t got = 0;
  while ((got = sf_readf_short(file, chunk.data(), 4096)) > 0) {
    for (sf_count_t f = 0; f < got; ++f) {
      samples.push_back(chunk[static_cast<std::size_t>(f * info.channels)]);
      // The comparison adds 1 only when there is a second channel, so a mono file gives its one
      // sample twice and the result is stereo either way.
      samples.push_back(chunk[static_cast<std::size_t>(f * info.channels + (info.channels > 1))]);
    }
  }
  sf_close(file);
  return samples;
}

std::int64_t LoudestNear(const std::vector<std::int16_t>& stereo, std::int64_t near,
                         std::int64_t window) {
  // The search starts from near itself, which must be a frame of the song; only a strictly louder
  // frame replaces it, so near wins a tie.
  std::int64_t best = near;
  for (std::int64_t f = std::max<std::int64_t>(near - window, 0);
       f <= near + window && 2 * f < static_cast<std::int64_t>(stereo.size()); ++f) {
    if (std::abs(stereo[static_cast<std::size_t>(2 * f)]) >
        std::abs(stereo[static_cast<std::size_t>(2 * best)])) {
      best = f;
    }
  }
  return best;
}

}  // namespace quillforge::testing
