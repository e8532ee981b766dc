// The song of a chart: the music, BPM and offset it plays under, and where they are kept. The
// chart's own song is the simfile beside it with the same base name (song.vlk: song.sm, song.ssc
// or song.dwi); what the song form sets is kept per chart in the user's settings, ahead of that
// simfile, until an export writes the simfile.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "formats/simfile_format.h"
#include "formats/simfile_song.h"

namespace quillforge {

// What the song form edits.
struct SongValues {
  std::string music;  // the music file's full path; empty for none
  double bpm = 120;
  double offset = 0;  // seconds, as .sm's #OFFSET
  bool operator==(const SongValues&) const = default;
};

struct ChartSong {
  SongValues values;
  // From the simfile: the BPMs after the first one, by beat, and the stops (seconds).
  std::vector<BeatValue> bpm_changes;
  std::vector<BeatValue> stops;
  bool has_unplayed_timing = false;
  bool operator==(const ChartSong&) const = default;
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

// The song of one chart through its life: read when the chart is opened, set by the form, and
// carried along by saves and exports. Every problem comes back as a message; the song then is
// what the settings or the defaults give.
class SongKeeper {
 public:
  explicit SongKeeper(SongStore& store) : store_(store) {}

  const ChartSong& song() const { return song_; }

  // The chart at path is now the document's (opened, or restored at start): its song is read
  // afresh. When its simfile is refused the song comes from the settings or the defaults, and
  // the message says why. An empty path is a chart without a file, with the defaults.
  std::optional<std::string> ChartOpened(const std::string& path);
  // The chart was saved under path. A new name keeps the song that plays: its values go into
  // the settings for the new name unless that name's own song is the same.
  void ChartSaved(const std::string& path);
  // The song form's values, for this chart from now on (an unsaved chart keeps them until it
  // is saved).
  void SetValues(const SongValues& values);
  // An export wrote the file at path. When that is the chart's simfile the settings have done
  // their work: they go, and the song is read from the file (a message as ChartOpened).
  std::optional<std::string> Exported(const std::string& path);

 private:
  std::string chart_;  // the chart's full path; empty while it is unsaved
  ChartSong song_;
  SongStore& store_;
};

}  // namespace quillforge
