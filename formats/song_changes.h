// Which song tags an export changes in a file that is there, and whether it may write them.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "formats/simfile_contents.h"
#include "formats/simfile_format.h"
#include "formats/song_settings.h"

namespace quillforge {

// Settings that an export cannot write; the message names the field and what is wrong.
class SongSettingsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The fields whose value, as the format writes it, differs from what the file holds; every
// field when there is no file. A missing tag holds what its row says (a text "", the offset 0);
// a missing BPM or any unreadable number nothing, so that it is always written then.
std::vector<SongField> ChangedSongFields(const FileSongValues* file, SimfileFormat format,
                                         const SongSettings& song);

// Why the settings cannot be exported: a text that would be written but holds a character the
// tag format cannot carry (text the file already holds is never written again, so it is not
// checked), or a number out of its range. Nothing when they can.
std::optional<std::string> SongSettingsFault(const FileSongValues* file, SimfileFormat format,
                                             const SongSettings& song);

}  // namespace quillforge
