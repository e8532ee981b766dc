// The WAV file of a sound: 16-bit PCM in a RIFF container, as every audio program reads it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quillforge {

// The file's bytes: the 44-byte header (format 1, PCM) and the interleaved samples, little-endian.
std::string WavBytes(const std::vector<std::int16_t>& samples, int channels, int rate);

// Writes them through the chart file's safe writer, so a failed write leaves an old file as it was.
// Throws OutputFileError, which names the file and the reason.
void WriteWavFile(const std::string& path, const std::vector<std::int16_t>& samples, int channels,
                  int rate);

}  // namespace quillforge
