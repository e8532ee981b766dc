// Comparing the settings with the file field by field, in the form each format writes them.
#include "formats/song_changes.h"

#include <array>

#include "formats/simfile_writer.h"

namespace quillforge {
namespace {

constexpr std::array<SongField, 5> kSongFields{
    SongField::kTitle, SongField::kArtist, SongField::kMusic, SongField::kOffset, SongField::kBpm};

bool Changed(const FileSongValues& file, SimfileFormat format, const SongSettings& song,
             SongField field) {
  SongSettings as_file = song;
  switch (field) {
    case SongField::kTitle:
      return file.title != song.title;
    case SongField::kArtist:
      return file.artist != song.artist;
    case SongField::kMusic:
      return file.music != song.music;
    case SongField::kOffset:
      if (!file.offset) return true;
      as_file.offset = *file.offset;
      break;
    case SongField::kBpm:
      if (!file.bpm) return true;
      as_file.bpm = *file.bpm;
      break;
  }
  // Numbers count as the same when they are written the same.
  return SongTagValue(format, field, as_file) != SongTagValue(format, field, song);
}

}  // namespace

std::vector<SongField> ChangedSongFields(const FileSongValues* file, SimfileFormat format,
                                         const SongSettings& song) {
  std::vector<SongField> changed;
  for (const SongField field : kSongFields) {
    if (file == nullptr || Changed(*file, format, song, field)) changed.push_back(field);
  }
  return changed;
}

std::optional<std::string> SongSettingsFault(const FileSongValues* file, SimfileFormat format,
                                             const SongSettings& song) {
  for (const SongField field : ChangedSongFields(file, format, song)) {
    std::optional<std::string> fault;
    if (field == SongField::kTitle) fault = TextFault(kTitleLabel, song.title);
    if (field == SongField::kArtist) fault = TextFault(kArtistLabel, song.artist);
    if (field == SongField::kMusic) fault = TextFault(kMusicLabel, song.music);
    if (fault) return fault;
  }
  if (auto fault = BpmFault(song.bpm)) return fault;
  if (auto fault = OffsetFault(song.offset)) return fault;
  return MeterFault(song.meter);
}

}  // namespace quillforge
