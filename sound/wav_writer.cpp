// The canonical 44-byte RIFF/WAVE header followed by the samples.
#include "sound/wav_writer.h"

#include <limits>
#include <stdexcept>

#include "model/save_services.h"
#include "storage/atomic_file_writer.h"

namespace quillforge {
namespace {

void PutLittleEndian(std::string& bytes, std::uint32_t value, int size) {
  for (int i = 0; i < size; ++i) bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

}  // namespace

std::string WavBytes(const std::vector<std::int16_t>& samples, int channels, int rate) {
  constexpr std::uint32_t kBytesPerSample = 2;
  const std::uint64_t data_size = samples.size() * kBytesPerSample;
  if (data_size > std::numeric_limits<std::uint32_t>::max() - 36) {
    throw std::length_error("a WAV file holds at most 4 GiB");
  }
  const auto block = static_cast<std::uint32_t>(channels) * kBytesPerSample;
  std::string bytes;
  bytes.reserve(44 + data_size);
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
  for (const std::int16_t sample : samples) {
    PutLittleEndian(bytes, static_cast<std::uint16_t>(sample), 2);
  }
  return bytes;
}

void WriteWavFile(const std::string& path, const std::vector<std::int16_t>& samples, int channels,
                  int rate) {
  WriteOutputFile(path, WavBytes(samples, channels, rate));
}

}  // namespace quillforge
