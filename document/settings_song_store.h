// The song form's values kept in the user's settings (Qt's per-user settings file,
// $XDG_CONFIG_HOME/quillforge/songs.ini), one entry per chart named by its full path.
#pragma once

#include "document/chart_song.h"

namespace quillforge {

class SettingsSongStore : public SongStore {
 public:
  std::optional<SongValues> Find(const std::string& chart) const override;
  void Keep(const std::string& chart, const SongValues& values) override;
  void Forget(const std::string& chart) override;
};

}  // namespace quillforge
