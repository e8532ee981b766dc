// The song form's values kept in memory instead of the user's settings file, for tests.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "document/chart_song.h"

namespace quillforge::testing {

class MemorySongStore : public SongStore {
 public:
  std::optional<SongValues> Find(const std::string& chart) const override {
    const auto found = kept.find(chart);
    if (found == kept.end()) return std::nullopt;
    return found->second;
  }
  void Keep(const std::string& chart, const SongValues& values) override { kept[chart] = values; }
  void Forget(const std::string& chart) override { kept.erase(chart); }
  std::map<std::string, SongValues> kept;
};

}  // namespace quillforge::testing
