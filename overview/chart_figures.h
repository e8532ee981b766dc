// The chart's figures as players compare charts: its steps, jumps and hands, its length and
// density by the song's timing, and its stream breakdown.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "formats/beat_timing.h"
#include "model/chart.h"
#include "overview/measure_steps.h"
#include "sound/song_timing.h"

namespace quillforge {

struct ChartFigures {
  std::int64_t measures = 0;
  RowCounts counts;
  // Known only with the song's timing: from the first measure's first beat to the end of the
  // last measure, and the steps per second of one measure at a time, peak and median over the
  // measures that hold arrows (0 when none does).
  std::optional<double> seconds;
  std::optional<double> peak_nps;
  std::optional<double> median_nps;
  // Runs of consecutive stream measures, the measures between them in parentheses:
  // "16 (2) 8 (4) 32"; empty without a stream measure.
  std::string breakdown;
  std::int64_t stream_measures = 0;
};

// timing must be playable (MakePlayable); without one, what needs it stays unknown.
ChartFigures FiguresOf(const Chart& chart, const SongTiming* timing);

// The breakdown of the measures holding arrows, by number.
std::string StreamBreakdown(const std::map<std::int32_t, PackedSteps>& measures);

// How long the song takes from one beat to a later one by the timing (playable), the stops on
// beats from `from` up to before `to` included, as SecondsAtBeat places them.
double SecondsBetweenBeats(const SongTiming& timing, double from, double to);
// How long measure N lasts.
double MeasureSeconds(const SongTiming& timing, std::int64_t measure_no);

}  // namespace quillforge
