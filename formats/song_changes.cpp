// Comparing the settings with the file field by field, in the form each format writes them.
#include "formats/song_changes.h"

#include <algorithm>

#include "formats/simfile_writer.h"
#include "formats/song_field_table.h"

namespace quillforge {
namespace {

// Texts count as the same when they are the same bytes, numbers when they are written the same.
bool Changed(const FileSongValues& file, SimfileFormat format, const SongSettings& song,
             SongField field) {
  if (!file.known[static_cast<std::size_t>(field)]) return true;
  return SongTagValue(format, field, file.song) != SongTagValue(format, field, song);
}

}  // namespace

std::vector<SongField> ChangedSongFields(const FileSongValues* file, SimfileFormat format,
                                         const SongSettings& song) {
  std::vector<SongField> changed;
  for (const SongFieldRow& row : SongFieldRows()) {
    if (file == nullptr || Changed(*file, format, song, row.field.value)) {
      changed.push_back(row.field.value);
    }
  }
  return changed;
}

std::optional<std::string> SongSettingsFault(const FileSongValues* file, SimfileFormat format,
                                             const SongSettings& song) {
  // Numbers are checked as written; texts only where the export writes them.
  const SongSettings written = RoundedAsWritten(format, song);
  const std::vector<SongField> changed = ChangedSongFields(file, format, written);
  for (const SongFieldRow& row : SongFieldRows()) {
    const bool number = row.member.value.number != nullptr;
    const bool written_again =
        std::find(changed.begin(), changed.end(), row.field.value) != changed.end();
    if (!number && !written_again) continue;
    if (auto fault = row.check.value(written)) return fault;
  }
  if (auto fault = DifficultyFault(format, song.difficulty)) return fault;
  return MeterFault(song.meter);
}

}  // namespace quillforge
