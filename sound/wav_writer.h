// The WAV file of a sound: 16-bit PCM in a RIFF container, as every audio program reads it.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace quillforge {

// The file's bytes: the 44-byte header (format 1, PCM) and the interleaved samples, little-endian.
std::string WavBytes(const std::vector<std::int16_t>& samples, int channels, int rate);

// Makes the interleaved samples of frames first.. into out (as many as it holds).
using WavFill = std::function<void(std::int64_t first, std::span<std::int16_t> out)>;

// Writes a WAV of frames frames through the chart file's safe writer, so a failed write leaves an
// old file as it was; its samples are made by fill a piece at a time as they are written, never
// held whole. Throws OutputFileError, which names the file and the reason, and std::length_error
// for a sound beyond a WAV's 4 GiB.
void WriteWavFile(const std::string& path, std::int64_t frames, int channels, int rate,
                  const WavFill& fill);

}  // namespace quillforge
