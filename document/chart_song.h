// The song of a chart: the music, BPM and offset it plays under, and where they are kept. The
// chart's own song is the simfile beside it with the same base name (song.vlk: song.sm, song.ssc
// or song.dwi); what the song form sets is kept per chart in the user's settings, ahead of that
// simfile, until an export writes the simfile.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "formats/beat_timing.h"
#include "formats/simfile_format.h"
#include "formats/simfile_merge.h"
#include "formats/simfile_song.h"
#include "formats/song_settings.h"
#include "model/chart.h"

namespace quillforge {

struct ChartSong {
  SongValues values;
  // From the simfile, playable: the BPMs after the one in force at beat 0, by beat, and the
  // stops (seconds).
  std::vector<BeatValue> bpm_changes;
  std::vector<BeatValue> stops;
  bool has_unplayed_timing = false;
  // The values as the simfile alone gives them (the defaults without one): where `values`
  // differ, the user changed them and they are not in the simfile yet.
  SongValues simfile_values;
  bool operator==(const ChartSong&) const = default;
};

// The timing the chart plays with: the values' offset and BPM (from beat 0), then the
// simfile's later BPMs and its stops; `dropped` also when the simfile held what is not played.
PlayableTiming TimingOf(const ChartSong& song);

// Which chart of the simfile beside it a chart is, so that it plays with that chart's timing
// where the chart has timing of its own: the chart it was imported from where that is known
// and the file still holds it, else the first dance-single chart whose steps are the chart's
// (its lines and the measure in progress, as an export writes them).
struct ChartInSimfile {
  std::optional<SourceChart> imported;  // only when the simfile is the one beside the chart
  const Chart* chart = nullptr;
};

// The user's settings, per chart: what the song form set for a chart that its simfile does not
// hold yet. Charts are named by their full path.
class SongStore {
 public:
  virtual ~SongStore() = default;
  virtual std::optional<SongValues> Find(const std::string& chart) const = 0;
  virtual void Keep(const std::string& chart, const SongValues& values) = 0;
  virtual void Forget(const std::string& chart) = 0;
};

// The simfile that holds the song of the chart at chart_path: the first of the same folder and
// base name with .sm, .ssc or .dwi that is there. Nothing for an unsaved chart or without one.
std::optional<std::string> SimfileBeside(const std::string& chart_path);

// The music file as a simfile in folder names it: relative when it lies inside the folder, else
// its full path.
std::string MusicText(const std::string& music, const std::string& folder);

// A chart's song as read: the simfile's timing as the chart plays it, with its values replaced
// by what the settings hold (none: no settings), and why the simfile was refused where it was;
// the song then is what the settings or the defaults give.
struct SongRead {
  ChartSong song;
  std::optional<std::string> fault;
};
SongRead ReadChartSong(const std::string& chart_path, const SongStore* store,
                       const ChartInSimfile& chart = {});

// The full path a chart's song is kept under in the settings; empty for an unsaved chart.
std::string SongKey(const std::string& chart_path);

}  // namespace quillforge
