// Test songs made at test time: a generated WAV with marked clicks, and the same encoded to Ogg
// Vorbis and MP3 by Debian's encoders (oggenc, lame).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace quillforge::testing {

// A soft two-tone hum (different on left and right) with a loud one-frame mark at each of
// marks: the music an encoder must keep, and places to find again.
std::vector<std::int16_t> MarkedSong(std::int64_t frames, int rate,
                                     const std::vector<std::int64_t>& marks, int channels = 2);

// Writes the samples as a 16-bit WAV file.
void WriteWav(const std::filesystem::path& path, const std::vector<std::int16_t>& samples,
              int channels, int rate);

// Writes interleaved samples (full scale is +-1) in a libsndfile format (SF_FORMAT_WAV |
// SF_FORMAT_PCM_24, say): float types store each value as it is, integer types the value x 2^31
// cut to the type's top bits (so give values the type holds exactly). Throws when libsndfile
// refuses.
void WriteSoundFile(const std::filesystem::path& path, int format,
                    const std::vector<double>& samples, int channels, int rate);

// Runs an encoder to its end (arguments as for the shell, no shell); throws when it fails.
void RunTool(const std::vector<std::string>& argv);

// The file decoded by libsndfile alone, 16-bit interleaved, as it gives it.
std::vector<std::int16_t> DecodedByLibsndfile(const std::filesystem::path& path);

// The frame within window frames of near whose left sample is loudest.
std::int64_t LoudestNear(const std::vector<std::int16_t>& stereo, std::int64_t near,
                         std::int64_t window);

}  // namespace quillforge::testing
