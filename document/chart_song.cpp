// Where the song of a chart comes from: the settings first, then the simfile beside the chart.
#include "document/chart_song.h"

#include <filesystem>

#include "formats/tag_reader.h"
#include "storage/text_file_reader.h"

namespace quillforge {
namespace {

namespace fs = std::filesystem;

constexpr SimfileFormat kSongFormats[] = {SimfileFormat::kSm, SimfileFormat::kSsc,
                                          SimfileFormat::kDwi};

std::string FullPath(const std::string& path) {
  std::error_code ignored;
  const fs::path full = fs::absolute(path, ignored);
  return full.empty() ? path : full.lexically_normal().string();
}

ChartSong SongOfSimfile(const std::string& simfile) {
  const auto format = FormatOfFileName(simfile);
  ChartSong song;
  // Gone since it was found: the chart has no simfile now.
  const std::optional<std::string> text =
      ReadUserFileIfThere<SimfileError>(simfile, kLargestChartFile);
  if (!text) return song;
  const SimfileSong file =
      ReadSimfileSong(ReadSimfileContents(*text, *format, simfile), *format, simfile);
  if (!file.music.empty()) {
    song.values.music = (fs::path(simfile).parent_path() / file.music).lexically_normal().string();
  }
  song.values.bpm = file.bpms.front().value;
  song.values.offset = file.offset;
  song.bpm_changes.assign(file.bpms.begin() + 1, file.bpms.end());
  song.stops = file.stops;
  song.has_unplayed_timing = file.has_unplayed_timing;
  return song;
}

struct SongRead {
  ChartSong song;
  std::optional<std::string> fault;
};

// The chart's song: the simfile's timing, its values replaced by what the settings hold. A
// refused simfile still lets the settings (or the defaults) through, with the reason.
SongRead ReadChartSong(const std::string& chart, const SongStore& store) {
  SongRead read;
  if (const std::optional<std::string> simfile = SimfileBeside(chart)) {
    try {
      read.song = SongOfSimfile(*simfile);
    } catch (const SimfileError& error) {
      read.fault = error.what();
    }
  }
  if (const std::optional<SongValues> kept = store.Find(chart)) read.song.values = *kept;
  return read;
}

}  // namespace

std::optional<std::string> SimfileBeside(const std::string& chart_path) {
  if (chart_path.empty()) return std::nullopt;
  for (const SimfileFormat format : kSongFormats) {
    fs::path simfile = FullPath(chart_path);
    simfile.replace_extension(FormatExtension(format));
    std::error_code ignored;
    if (fs::exists(simfile, ignored)) return simfile.string();
  }
  return std::nullopt;
}

std::string MusicText(const std::string& music, const std::string& folder) {
  if (music.empty()) return music;
  const fs::path relative = fs::path(music).lexically_relative(FullPath(folder));
  if (relative.empty() || *relative.begin() == "..") return music;
  return relative.string();
}


std::optional<std::string> SongKeeper::ChartOpened(const std::string& path) {
  if (path.empty()) {
    chart_.clear();
    song_ = ChartSong{};
    return std::nullopt;
  }
  chart_ = FullPath(path);
  SongRead read = ReadChartSong(chart_, store_);
  song_ = std::move(read.song);
  return read.fault;
}

void SongKeeper::ChartSaved(const std::string& path) {
  const std::string saved = FullPath(path);
  if (saved == chart_) return;
  const ChartSong playing = song_;
  chart_ = saved;
  // A refused simfile under the new name is reported when the chart is next opened.
  song_ = ReadChartSong(chart_, store_).song;
  if (song_.values != playing.values) SetValues(playing.values);
}

void SongKeeper::SetValues(const SongValues& values) {
  song_.values = values;
  if (!chart_.empty()) store_.Keep(chart_, values);
}

std::optional<std::string> SongKeeper::Exported(const std::string& path) {
  if (chart_.empty() || SimfileBeside(chart_) != FullPath(path)) return std::nullopt;
  store_.Forget(chart_);
  return ChartOpened(chart_);
}

}  // namespace quillforge
