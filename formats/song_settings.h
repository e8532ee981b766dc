// What the user says about the song when exporting: the song's tags and the chart's difficulty.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "formats/difficulty.h"

namespace quillforge {

// What a new file says of the song list's part of the music: from the start, for the games'
// usual 12 seconds.
inline constexpr double kDefaultSampleStart = 0;
inline constexpr double kDefaultSampleLength = 12;

struct SongSettings {
  std::string title;  // UTF-8, as every text here
  std::string artist;
  std::string music;  // the music file's name, beside the exported file
  double bpm = 120;
  double offset = 0;  // seconds, as .sm's #OFFSET: beat 0 falls -offset seconds into the music
  // The part of the music a game's song list plays: from this many seconds in, this long.
  double sample_start = kDefaultSampleStart;
  double sample_length = kDefaultSampleLength;
  Difficulty difficulty = Difficulty::kMedium;
  int meter = 1;  // the difficulty's number
};

// What the editor keeps of a chart's song, per chart: the song form's values.
struct SongValues {
  std::string music;  // the music file's full path; empty for none
  double bpm = 120;
  double offset = 0;  // seconds, as .sm's #OFFSET
  // The part of the music a game's song list plays, in seconds.
  double sample_start = kDefaultSampleStart;
  double sample_length = kDefaultSampleLength;
  bool operator==(const SongValues&) const = default;
};

// The song tags an export may change.
// In the order the forms show them.
enum class SongField { kTitle, kArtist, kMusic, kBpm, kOffset, kSampleStart, kSampleLength };
inline constexpr std::size_t kSongFieldCount = 7;

// The BPM is above 0 and below this; the offset within this many seconds either way.
inline constexpr double kBpmLimit = 100000;
inline constexpr double kOffsetLimit = 3600;
inline constexpr int kLowestMeter = 1;
inline constexpr int kHighestMeter = 99;

// What the user calls each field in messages and in the form.
inline constexpr std::string_view kTitleLabel = "ﾀｲﾄﾙ";
inline constexpr std::string_view kArtistLabel = "ｱｰﾃｨｽﾄ";
inline constexpr std::string_view kMusicLabel = "曲ﾌｧｲﾙ";
inline constexpr std::string_view kBpmLabel = "BPM";
inline constexpr std::string_view kOffsetLabel = "ｵﾌｾｯﾄ";
inline constexpr std::string_view kSampleStartLabel = "試聴の開始";
inline constexpr std::string_view kSampleLengthLabel = "試聴の長さ";
inline constexpr std::string_view kDifficultyLabel = "難易度";
inline constexpr std::string_view kMeterLabel = "ﾚﾍﾞﾙ";

// Why this text cannot stand in a tag's value, naming the character: ":" ";" "\" "#" and "//"
// would be read as the tag format's own marks, a line break or another control character
// would not come back as written; bytes that are no UTF-8, C1 controls, U+2028/U+2029, the
// bidirectional controls and U+FEFF are no text a reader shows as typed. Nothing when the
// text can be written as it is.
std::optional<std::string> TextFault(std::string_view label, std::string_view text);
// Whether the bytes are well-formed UTF-8 throughout.
bool IsUtf8(std::string_view text);

// Why the number is out of its range; nothing when it is within.
std::optional<std::string> BpmFault(double bpm);
std::optional<std::string> OffsetFault(double offset);
// The song list's part of the music lies within the longest offset: it starts at 0 or later and
// lasts longer than 0.
std::optional<std::string> SampleStartFault(double start);
std::optional<std::string> SampleLengthFault(double length);
std::optional<std::string> MeterFault(int meter);

}  // namespace quillforge
