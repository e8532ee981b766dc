// Decoding a music file with libsndfile (WAV, FLAC, Ogg Vorbis, Opus, MP3), resampled once to the
// output rate with libsamplerate where the file's rate differs.
#pragma once

#include <atomic>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "sound/decoded_music.h"

namespace quillforge {

// A music file above kLargestMusicFile (storage/text_file_reader.h) is refused unread; one that
// plays longer than this is refused too, from its header where that states its length.
inline constexpr double kLongestMusicSeconds = 20 * 60;

// A file that cannot be played; the message names the file and the reason, for the user.
class MusicFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Opens the file (a regular file, opened without blocking, within kLargestMusicFile), checks its
// header (format, rate, channels, length) before reading any sample, and decodes it whole into a
// buffer of the song's size. MP3 comes through libsndfile's mpg123, which skips the encoder delay
// and padding that a LAME or Xing header states. Throws MusicFileError. When cancel turns true the
// decoding stops early and returns nothing.
DecodedMusic DecodeMusicFile(const std::string& path, const std::atomic<bool>* cancel = nullptr);

// The same for bytes in memory; name stands for the file in messages. A song longer than
// longest_seconds is refused.
DecodedMusic DecodeMusicBytes(std::string_view bytes, const std::string& name,
                              const std::atomic<bool>* cancel = nullptr,
                              double longest_seconds = kLongestMusicSeconds);

}  // namespace quillforge
