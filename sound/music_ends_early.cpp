// A song's end against its header: the WAV's stated data size, the length libsndfile reads from
// the others, and the user's message when the samples stop short of it.
#include "sound/music_ends_early.h"

#include <cmath>
#include <cstring>

namespace quillforge {
namespace {

// A file that ends within this of the length its header states is whole as far as anyone
// hears: an MP3's length estimated without its Xing header may miss by a frame or two.
constexpr double kUnheardShortfallSeconds = 0.05;

int BytesPerSample(int format) {
  switch (format & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_U8:
      return 1;
    case SF_FORMAT_PCM_16:
      return 2;
    case SF_FORMAT_PCM_24:
      return 3;
    case SF_FORMAT_PCM_32:
    case SF_FORMAT_FLOAT:
      return 4;
    case SF_FORMAT_DOUBLE:
      return 8;
    default:
      return 0;  // compressed in the WAV: no length to compare with
  }
}

// "3:07": minutes and whole seconds.
std::string MinutesAndSeconds(double seconds) {
  const auto whole = static_cast<long>(std::floor(seconds));
  const long rest = whole % 60;
  return std::to_string(whole / 60) + (rest < 10 ? ":0" : ":") + std::to_string(rest);
}

std::optional<std::string> EndsEarly(const std::string& name, const SF_INFO& info,
                                     std::optional<sf_count_t> stated_frames,
                                     sf_count_t held_frames) {
  const bool unfinished_ogg = !stated_frames && (info.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_OGG;
  const bool short_of_header = stated_frames && static_cast<double>(*stated_frames - held_frames) >
                                                    kUnheardShortfallSeconds * info.samplerate;
  if (!unfinished_ogg && !short_of_header) return std::nullopt;
  const std::string held = MinutesAndSeconds(static_cast<double>(held_frames) / info.samplerate);
  const std::string how_much =
      stated_frames ? MinutesAndSeconds(static_cast<double>(*stated_frames) / info.samplerate) +
                          " の曲のうち " + held + " まで"
                    : held + " まで";
  return "曲ﾌｧｲﾙ " + name + " は途中で切れています (" + how_much + "): あるところまで再生します";
}

}  // namespace

std::optional<std::uint32_t> StatedWavDataBytes(SF_VIRTUAL_IO& io, void* source) {
  const auto little = [](const unsigned char* bytes) {
    return std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 | std::uint32_t{bytes[2]} << 16 |
           std::uint32_t{bytes[3]} << 24;
  };
  std::optional<std::uint32_t> stated;
  unsigned char head[12];
  if (io.read(head, sizeof head, source) == sizeof head && std::memcmp(head, "RIFF", 4) == 0 &&
      std::memcmp(head + 8, "WAVE", 4) == 0) {
    // The chunks in order; a few suffice for any WAV's data to come.
    for (int chunk = 0; chunk < 64; ++chunk) {
      unsigned char header[8];
      if (io.read(header, sizeof header, source) != sizeof header) break;
      const std::uint32_t size = little(header + 4);
      if (std::memcmp(header, "data", 4) == 0) {
        if (size != 0 && size != UINT32_MAX) stated = size;
        break;
      }
      if (io.seek(sf_count_t{size} + (size & 1), SEEK_CUR, source) < 0) break;
    }
  }
  io.seek(0, SEEK_SET, source);
  return stated;
}

std::optional<std::string> EndsEarlyMessage(const std::string& name, const SF_INFO& info,
                                            std::optional<std::uint32_t> stated_wav_bytes,
                                            sf_count_t held_frames) {
  std::optional<sf_count_t> stated_frames;
  if (info.frames >= 0 && info.frames != SF_COUNT_MAX) stated_frames = info.frames;
  if (const int bytes = BytesPerSample(info.format); stated_wav_bytes && bytes > 0) {
    stated_frames = *stated_wav_bytes / (sf_count_t{bytes} * info.channels);
  }
  return EndsEarly(name, info, stated_frames, held_frames);
}

}  // namespace quillforge
