// Music through libsndfile's virtual I/O over the open file (or bytes), header first, then
// libsamplerate where the rate is not the output rate.
#include "sound/music_file.h"

#include <fcntl.h>
#include <samplerate.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <memory>
#include <optional>

#include "sound/music_ends_early.h"
#include "sound/play_plan.h"
#include "sound/sound_file_source.h"
#include "storage/file_paths.h"
#include "storage/system_error_text.h"
#include "storage/text_file_reader.h"
#include "storage/unique_fd.h"

namespace quillforge {
namespace {

constexpr sf_count_t kChunkFrames = 16384;

struct SndfileCloser {
  void operator()(SNDFILE* file) const { sf_close(file); }
};
struct ResamplerDeleter {
  void operator()(SRC_STATE* state) const { src_delete(state); }
};

MusicFileError Refused(const std::string& name, const std::string& reason) {
  return MusicFileError("曲ﾌｧｲﾙ " + name + " を再生できません: " + reason);
}

MusicFileError TooLong(const std::string& name, double longest_seconds) {
  return longest_seconds >= 60
             ? Refused(name, std::to_string(std::lround(longest_seconds / 60)) + " 分より長い曲です")
             : Refused(name, std::to_string(std::lround(longest_seconds)) + " 秒より長い曲です");
}

// Full scale +-1 to the nearest 16-bit value, held within 16 bits.
std::int16_t ToSample(double value) {
  return static_cast<std::int16_t>(std::clamp(std::lround(value * 32768.0), -32768L, 32767L));
}

// A file of float samples: libsndfile reads its floats as integers unscaled (or, asked to
// scale, against the file's own peak), so these are read as floats and scaled here.
bool HoldsFloats(const SF_INFO& info) {
  const int subtype = info.format & SF_FORMAT_SUBMASK;
  return subtype == SF_FORMAT_FLOAT || subtype == SF_FORMAT_DOUBLE;
}

// Up to frames frames as 16-bit samples: an integer file's top 16 bits, as libsndfile gives
// them; a float file's nearest values, held within 16 bits.
sf_count_t ReadShorts(SNDFILE* file, bool floats, std::vector<double>& scratch, short* out,
                      sf_count_t frames, int channels) {
  if (!floats) return sf_readf_short(file, out, frames);
  scratch.resize(static_cast<std::size_t>(frames * channels));
  const sf_count_t got = sf_readf_double(file, scratch.data(), frames);
  for (sf_count_t i = 0; i < std::max<sf_count_t>(got, 0) * channels; ++i) {
    out[i] = ToSample(scratch[static_cast<std::size_t>(i)]);
  }
  return got;
}

bool Cancelled(const std::atomic<bool>* cancel) {
  return cancel != nullptr && cancel->load(std::memory_order_relaxed);
}

// The first two channels as left and right; a mono file on both.
template <typename Sample, typename Put>
void PutStereo(const std::vector<Sample>& chunk, sf_count_t frames, int channels, Put put) {
  for (sf_count_t f = 0; f < frames; ++f) {
    const Sample* frame = chunk.data() + f * channels;
    put(frame[0], frame[channels > 1 ? 1 : 0]);
  }
}

// The song from the source's header on: its format, rate, channels and length checked first,
// then its samples read in chunks into a buffer of the song's size.
DecodedMusic Decode(SF_VIRTUAL_IO& io, void* source, const std::string& name,
                    const std::atomic<bool>* cancel, double longest_seconds) {
  const std::optional<std::uint32_t> stated_wav_bytes = StatedWavDataBytes(io, source);
  SF_INFO info{};
  std::unique_ptr<SNDFILE, SndfileCloser> file(sf_open_virtual(&io, SFM_READ, &info, source));
  if (!file) throw Refused(name, "音声ﾌｧｲﾙとして読めません (" + std::string(sf_strerror(nullptr)) + ")");
  if (info.channels < 1 || info.samplerate < 1) throw Refused(name, "音声の形式が正しくありません");
  const double longest_frames = longest_seconds * info.samplerate;
  const bool length_known = info.frames >= 0 && info.frames != SF_COUNT_MAX;
  if (length_known && static_cast<double>(info.frames) > longest_frames) {
    throw TooLong(name, longest_seconds);
  }
  const int channels = info.channels;
  const bool resample = info.samplerate != kOutputRate;
  const double ratio = static_cast<double>(kOutputRate) / info.samplerate;
  // libsamplerate takes ratios from 1/256 to 256.
  if (ratio > 256 || ratio < 1.0 / 256) throw Refused(name, "ｻﾝﾌﾟﾙ周波数に対応していません");

  DecodedMusic music;
  if (length_known) {
    // libsamplerate gives a frame or so more or less than the ratio says.
    const auto frames = static_cast<std::size_t>(
        resample ? std::ceil(static_cast<double>(info.frames) * ratio) + 16 : info.frames);
    music.samples.reserve(frames * kOutputChannels);
  }
  sf_count_t read_frames = 0;
  const auto check_length = [&](sf_count_t more) {
    read_frames += more;
    if (static_cast<double>(read_frames) > longest_frames) {
      throw TooLong(name, longest_seconds);
    }
  };
  if (!resample) {
    const bool floats = HoldsFloats(info);
    std::vector<double> scratch;
    std::vector<short> chunk(static_cast<std::size_t>(kChunkFrames * channels));
    while (true) {
      if (Cancelled(cancel)) return {};
      const sf_count_t frames =
          ReadShorts(file.get(), floats, scratch, chunk.data(), kChunkFrames, channels);
      if (frames <= 0) break;
      check_length(frames);
      if (channels == kOutputChannels) {
        music.samples.insert(music.samples.end(), chunk.begin(),
                             chunk.begin() + frames * kOutputChannels);
      } else {
        PutStereo(chunk, frames, channels, [&](short left, short right) {
          music.samples.push_back(left);
          music.samples.push_back(right);
        });
      }
    }
  } else {
    int error = 0;
    std::unique_ptr<SRC_STATE, ResamplerDeleter> resampler(
        src_new(SRC_SINC_MEDIUM_QUALITY, kOutputChannels, &error));
    if (!resampler) throw Refused(name, src_strerror(error));
    std::vector<float> chunk(static_cast<std::size_t>(kChunkFrames * channels));
    std::vector<float> stereo;
    std::vector<float> out(static_cast<std::size_t>((kChunkFrames * ratio + 64) * kOutputChannels));
    bool end = false;
    while (!end) {
      if (Cancelled(cancel)) return {};
      const sf_count_t frames = sf_readf_float(file.get(), chunk.data(), kChunkFrames);
      end = frames <= 0;
      if (!end) check_length(frames);
      stereo.clear();
      PutStereo(chunk, std::max<sf_count_t>(frames, 0), channels, [&](float left, float right) {
        stereo.push_back(left);
        stereo.push_back(right);
      });
      SRC_DATA data{};
      data.data_in = stereo.data();
      data.input_frames = static_cast<long>(stereo.size() / kOutputChannels);
      data.end_of_input = end ? 1 : 0;
      data.src_ratio = ratio;
      // libsamplerate may hold input back; feed it until it has taken the chunk (and, at the
      // end, given out everything).
      do {
        data.data_out = out.data();
        data.output_frames = static_cast<long>(out.size() / kOutputChannels);
        if ((error = src_process(resampler.get(), &data)) != 0) {
          throw Refused(name, src_strerror(error));
        }
        for (long i = 0; i < data.output_frames_gen * kOutputChannels; ++i) {
          music.samples.push_back(ToSample(out[static_cast<std::size_t>(i)]));
        }
        data.data_in += data.input_frames_used * kOutputChannels;
        data.input_frames -= data.input_frames_used;
      } while (data.input_frames > 0 || (end && data.output_frames_gen > 0));
    }
  }
  if (sf_error(file.get()) != SF_ERR_NO_ERROR) {
    throw Refused(name, "音声を最後まで読めません (" + std::string(sf_strerror(file.get())) + ")");
  }
  music.ends_early = EndsEarlyMessage(name, info, stated_wav_bytes, read_frames);
  return music;
}

}  // namespace

DecodedMusic DecodeMusicBytes(std::string_view bytes, const std::string& name,
                              const std::atomic<bool>* cancel, double longest_seconds) {
  BytesSource source{bytes};
  return Decode(BytesSourceIo(), &source, name, cancel, longest_seconds);
}

DecodedMusic DecodeMusicFile(const std::string& path, const std::atomic<bool>* cancel) {
  const std::string name = AbsolutePath(path);
  // Non-blocking, so that a FIFO cannot hold the decoding up before it is refused.
  const UniqueFd fd(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (!fd.valid() && errno == ENOENT) throw Refused(name, kMissingFileReason);
  struct stat status {};
  if (!fd.valid() || fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
    throw Refused(name, CannotOpenReason(path));
  }
  if (status.st_size > kLargestMusicFile) {
    throw Refused(name, std::to_string(kLargestMusicFile >> 20) + " MiB より大きいﾌｧｲﾙです");
  }
  DescriptorSource source{fd.get(), static_cast<sf_count_t>(status.st_size)};
  DecodedMusic music = Decode(DescriptorSourceIo(), &source, name, cancel, kLongestMusicSeconds);
  if (source.read_error != 0) {
    throw Refused(name, "音声を最後まで読めません (" + SystemErrorReason(source.read_error) + ")");
  }
  return music;
}

}  // namespace quillforge
