// What the render and stats commands read: the chart as the window opens it, and its song's
// timing as the window plays it, or why that is not known.
#pragma once

#include <optional>
#include <string>

#include "model/chart.h"
#include "sound/song_timing.h"

namespace quillforge {

struct OverviewInput {
  Chart chart;
  // Playable (MakePlayable); none when the simfile beside the chart was refused.
  std::optional<SongTiming> timing;
  std::optional<std::string> song_fault;
};

// Throws ChartFileError when the chart cannot be read; a song that cannot be read is said in
// song_fault.
OverviewInput ReadOverviewInput(const std::string& chart_path);

}  // namespace quillforge
