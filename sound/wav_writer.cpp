// The canonical 44-byte RIFF/WAVE header followed by the samples, whole or a piece at a time.
#include "sound/wav_writer.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "storage/atomic_file_writer.h"

namespace quillforge {
namespace {

// The 16 bits in the header and the two bytes put by PutSamples must agree with this.
constexpr std::uint32_t kBytesPerSample = 2;
// Frames made and written at a time: 256 kB of stereo samples.
constexpr std::int64_t kPieceFrames = 65536;

// Lowest byte first: 300 in two bytes becomes 0x2C, 0x01. A size above 4 would shift past the
// value's width.
void PutLittleEndian(std::string& bytes, std::uint32_t value, int size) {
  for (int i = 0; i < size; ++i) bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

std::string WavHeader(std::uint64_t samples, int channels, int rate) {
  const std::uint64_t data_size = samples * kBytesPerSample;
  // The RIFF size field counts the 36 header bytes after it as well as the data, so their sum must
  // fit in 32 bits.
  if (data_size > std::numeric_limits<std::uint32_t>::max() - 36) {
    throw std::length_error("a WAV file holds at most 4 GiB");
  }
  // Bytes in one frame: stereo gives 4, and at 44100 Hz a byte rate of 176400.
  const auto block = static_cast<std::uint32_t>(channels) * kBytesPerSample;
  std::string bytes;
  bytes += "RIFF";
  PutLittleEndian(bytes, static_cast<std::uint32_t>(36 + data_size), 4);
  bytes += "WAVEfmt ";
  PutLittleEndian(bytes, 16, 4);  // the size of the format chunk
  PutLittleEndian(bytes, 1, 2);   // PCM
  PutLittleEndian(bytes, static_cast<std::uint32_t>(channels), 2);
  PutLittleEndian(bytes, static_cast<std::uint32_t>(rate), 4);
  PutLittleEndian(bytes, static_cast<std::uint32_t>(rate) * block, 4);
  PutLittleEndian(bytes, block, 2);
  PutLittleEndian(bytes, 16, 2);  // bits a sample
  bytes += "data";
  PutLittleEndian(bytes, static_cast<std::uint32_t>(data_size), 4);
  return bytes;
}

void PutSamples(std::string& bytes, std::span<const std::int16_t> samples) {
  for (const std::int16_t sample : samples) {
    PutLittleEndian(bytes, static_cast<std::uint16_t>(sample), 2);
  }
}

// The header, then the samples as fill makes them, a piece at a time.
class WavStream : public StreamedBytes {
 public:
  // Building the header here makes a sound that is too long throw before any file is touched. The
  // fill is held by reference and must outlive this object.
  WavStream(std::int64_t frames, int channels, int rate, const WavFill& fill)
      : frames_(frames),
        channels_(channels),
        header_(WavHeader(static_cast<std::uint64_t>(frames * channels), channels, rate)),
        fill_(fill) {}

  // Must equal what Produce puts, since a write in place reserves and cuts the file to this size.
  std::uint64_t size() const override {
    return header_.size() + static_cast<std::uint64_t>(frames_ * channels_) * kBytesPerSample;
  }

  bool Produce(const std::function<bool(std::string_view)>& put) const override {
    if (!put(header_)) return false;
    std::vector<std::int16_t> samples;
    std::string bytes;
    for (std::int64_t first = 0; first < frames_; first += kPieceFrames) {
      // 100000 frames go out as 65536 and then 34464; no frames leave just the header.
      const std::int64_t count = std::min(kPieceFrames, frames_ - first);
      // The fill makes as many samples as the span holds, so the buffer shrinks for a short last
      // piece.
      samples.resize(static_cast<std::size_t>(count * channels_));
      fill_(first, samples);
      bytes.clear();
      PutSamples(bytes, samples);
      if (!put(bytes)) return false;
    }
    return true;
  }

 private:
  std::int64_t frames_;
  int channels_;
  std::string header_;
  const WavFill& fill_;
};

}  // namespace

std::string WavBytes(const std::vector<std::int16_t>& samples, int channels, int rate) {
  std::string bytes = WavHeader(samples.size(), channels, rate);
  bytes.reserve(bytes.size() + samples.size() * kBytesPerSample);
  PutSamples(bytes, samples);
  return bytes;
}

void WriteWavFile(const std::string& path, std::int64_t frames, int channels, int rate,
                  const WavFill& fill) {
  // A negative count becomes an empty sound; cast to unsigned it would look enormous and be
  // refused as too long.
  WriteOutputFile(path, WavStream(std::max<std::int64_t>(frames, 0), channels, rate, fill));
}

}  // namespace quillforge
