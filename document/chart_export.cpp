// The export: read the target, check, merge or write new, replace safely.
#include "document/chart_export.h"

#include <filesystem>

#include "formats/simfile_merge.h"
#include "formats/simfile_writer.h"
#include "formats/song_changes.h"
#include "storage/atomic_file_writer.h"
#include "storage/file_paths.h"
#include "storage/text_file_reader.h"

namespace quillforge {
namespace {

// The target's text, or nothing when no file is there.
std::optional<std::string> ReadTargetText(const std::string& path) {
  return ReadUserFileIfThere<SimfileError>(path, kLargestChartFile);
}

}  // namespace

std::optional<FileSongValues> ReadExportTarget(const std::string& path, SimfileFormat format) {
  const std::optional<std::string> text = ReadTargetText(path);
  if (!text) return std::nullopt;
  return SongValuesOf(ReadSimfileContents(*text, format, AbsolutePath(path)), format);
}

void ExportChartLines(const ChartLines& lines, const std::string& path, SimfileFormat format,
                      const SongSettings& song) {
  ExportSongMeasures(SongMeasuresFromChartLines(lines), path, format, song);
}

void ExportSongMeasures(const std::vector<SongMeasure>& measures, const std::string& path,
                        SimfileFormat format, const SongSettings& song) {
  const std::optional<std::string> old_text = ReadTargetText(path);
  std::string text;
  if (old_text) {
    const SimfileContents contents = ReadSimfileContents(*old_text, format, AbsolutePath(path));
    const FileSongValues file = SongValuesOf(contents, format);
    if (auto fault = SongSettingsFault(&file, format, song)) throw SongSettingsError(*fault);
    text = MergedSimfileText(*old_text, contents, format, song, measures);
  } else {
    if (auto fault = SongSettingsFault(nullptr, format, song)) throw SongSettingsError(*fault);
    text = SimfileText(format, song, measures);
  }
  AtomicFileWriter().WriteText(path, text);
}

SongSettings ProposedSongSettings(const std::optional<FileSongValues>& file,
                                  const std::string& chart_path, const SongSettings& last_used) {
  SongSettings song = last_used;
  if (!file) {
    song.title =
        chart_path.empty() ? std::string() : std::filesystem::path(chart_path).stem().string();
    return song;
  }
  song.title = file->title;
  song.artist = file->artist;
  song.music = file->music;
  if (file->bpm) song.bpm = *file->bpm;
  if (file->offset) song.offset = *file->offset;
  if (const auto meter = file->meters.find(song.difficulty); meter != file->meters.end()) {
    song.meter = meter->second;
  }
  return song;
}

}  // namespace quillforge
