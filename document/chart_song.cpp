// Where the song of a chart comes from: the settings first, then the simfile beside the chart.
#include "document/chart_song.h"

#include <filesystem>

#include "formats/chart_steps_match.h"
#include "formats/song_field_table.h"
#include "formats/song_measures.h"
#include "formats/tag_reader.h"
#include "model/measure_line.h"
#include "storage/text_file_reader.h"

namespace quillforge {
namespace {

namespace fs = std::filesystem;

// The order is the precedence: SimfileBeside takes the first one that exists, so song.sm hides a
// song.ssc next to it.
constexpr SimfileFormat kSongFormats[] = {SimfileFormat::kSm, SimfileFormat::kSsc,
                                          SimfileFormat::kDwi};

// The error_code overload reports failure as an empty path instead of throwing, and the path then
// stays as given. Normalising works on the text alone: "/a/x/../b" becomes "/a/b" without
// following links.
std::string FullPath(const std::string& path) {
  std::error_code ignored;
  const fs::path full = fs::absolute(path, ignored);
  return full.empty() ? path : full.lexically_normal().string();
}

// The chart of the simfile that the chart is; nothing when none is found.
const SimfileChart* ChartInFile(const std::string& text, const SimfileContents& contents,
                                SimfileFormat format, const ChartInSimfile& which) {
  // An imported chart that the file no longer holds falls through to the comparison by steps.
  if (which.imported) {
    if (const SimfileChart* found = FindSourceChart(contents, *which.imported)) return found;
  }
  if (which.chart == nullptr) return nullptr;
  // Lines that no simfile could hold are none of its charts.
  const Chart& chart = *which.chart;
  try {
    return ChartWithSteps(
        text, contents, format,
        SongMeasuresFromChartLines(chart.chart_lines, FormatMeasureLine(chart.measure)));
  } catch (const std::invalid_argument&) {
    return nullptr;
  } catch (const ChartTooLongError&) {
    return nullptr;
  }
}

ChartSong SongOfSimfile(const std::string& simfile, const ChartInSimfile& which) {
  // Dereferenced unchecked below: the name must end in a simfile extension, as SimfileBeside
  // builds it.
  const auto format = FormatOfFileName(simfile);
  ChartSong song;
  // Gone since it was found: the chart has no simfile now.
  const std::optional<std::string> text =
      ReadUserFileIfThere<SimfileError>(simfile, kLargestChartFile);
  if (!text) return song;
  const SimfileContents contents = ReadSimfileContents(*text, *format, simfile);
  const SimfileChart* chart = ChartInFile(*text, contents, *format, which);
  const SimfileSong file = ReadSimfileSong(contents, *format, simfile, chart);
  if (!file.music.empty()) {
    // The music is named relative to the simfile's folder: "../b.ogg" beside "/songs/a/x.sm"
    // becomes "/songs/b.ogg". An absolute name replaces the folder when joined.
    song.values.music = (fs::path(simfile).parent_path() / file.music).lexically_normal().string();
  }
  // The numbers as the export reads them; a value no game could use gives the default. The
  // play's timing, read strictly, has the last word on the BPM and the offset.
  const FileSongValues fields = SongValuesOf(contents, *format, chart);
  for (const SongFieldRow& row : SongFieldRows()) {
    double SongValues::*kept = row.member.value.kept_number;
    // A field is copied only when it has a kept number, the file gives it and its check finds no
    // fault; otherwise the default in song.values stands.
    if (kept == nullptr || !fields.Number(row.field.value) || row.check.value(fields.song)) continue;
    song.values.*kept = *fields.Number(row.field.value);
  }
  // Must come after the loop, which may have set both numbers. The BPM list is split here and
  // joined again in TimingOf: 120 at beat 0 and 150 at beat 32 give values.bpm 120 and one change
  // at 32.
  song.values.bpm = file.timing.bpms.front().value;
  song.values.offset = file.timing.offset;
  song.bpm_changes.assign(file.timing.bpms.begin() + 1, file.timing.bpms.end());
  song.stops = file.timing.stops;
  song.has_unplayed_timing = file.has_unplayed_timing;
  return song;
}

}  // namespace

SongRead ReadChartSong(const std::string& chart_path, const SongStore* store,
                       const ChartInSimfile& which) {
  SongRead read;
  const std::string chart = SongKey(chart_path);
  if (const std::optional<std::string> simfile = SimfileBeside(chart)) {
    try {
      // Assigned only when the whole read succeeds, so a refused simfile leaves the default song,
      // not half of one.
      read.song = SongOfSimfile(*simfile, which);
    } catch (const SimfileError& error) {
      read.fault = error.what();
    }
  }
  // Copied before the settings are applied; taken later, it would always equal the values and hide
  // what the user changed.
  read.song.simfile_values = read.song.values;
  if (store != nullptr && !chart.empty()) {
    // Replaces the values as a whole, not field by field. Later BPM changes and stops still come
    // from the simfile.
    if (const std::optional<SongValues> kept = store->Find(chart)) read.song.values = *kept;
  }
  return read;
}

PlayableTiming TimingOf(const ChartSong& song) {
  // A BPM from the settings therefore rules only from beat 0 to the first change; the later BPMs
  // of the simfile stay as they are.
  SongTiming timing{.offset = song.values.offset, .bpms = {{0, song.values.bpm}}, .stops = song.stops};
  timing.bpms.insert(timing.bpms.end(), song.bpm_changes.begin(), song.bpm_changes.end());
  PlayableTiming playable = MakePlayable(timing);
  playable.dropped = playable.dropped || song.has_unplayed_timing;
  return playable;
}

std::string SongKey(const std::string& chart_path) {
  // Empty stays empty, since ReadChartSong takes that as an unsaved chart and skips the settings.
  return chart_path.empty() ? chart_path : FullPath(chart_path);
}

std::optional<std::string> SimfileBeside(const std::string& chart_path) {
  if (chart_path.empty()) return std::nullopt;
  for (const SimfileFormat format : kSongFormats) {
    fs::path simfile = FullPath(chart_path);
    simfile.replace_extension(FormatExtension(format));
    std::error_code ignored;
    // A file whose presence cannot be determined counts as absent, and the next format is tried.
    if (fs::exists(simfile, ignored)) return simfile.string();
  }
  return std::nullopt;
}

std::string MusicText(const std::string& music, const std::string& folder) {
  if (music.empty()) return music;
  // Compared as text, without touching the disk. With folder "/songs/a", "/songs/a/x.ogg" gives
  // "x.ogg", while "/songs/b.ogg" gives "../b.ogg" and is returned unchanged. The result is empty
  // when no relative path exists, such as between two drives.
  const fs::path relative = fs::path(music).lexically_relative(FullPath(folder));
  if (relative.empty() || *relative.begin() == "..") return music;
  return relative.string();
}

}  // namespace quillforge
