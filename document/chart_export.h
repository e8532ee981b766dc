// Exporting a chart to .sm, .ssc or .dwi, shared by the window and the command line.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "formats/simfile_contents.h"
#include "formats/simfile_format.h"
#include "formats/simfile_merge.h"
#include "formats/song_measures.h"
#include "formats/song_settings.h"
#include "model/measure_line.h"

namespace quillforge {

// What the file at path holds, read as the format: nothing when no file is there. With the
// source chart the measures came from still there, its difficulty's meter and timing are that
// chart's own, as the export replaces it. Throws SimfileError, naming the file by its full path,
// when it cannot be read, is larger than kLargestChartFile or the strict reader refuses it.
std::optional<FileSongValues> ReadExportTarget(const std::string& path, SimfileFormat format,
                                               const std::optional<SourceChart>& source = {});

// What an export will write, worked out from the target before anything is written, with what
// the user is told first.
struct ExportPlan {
  std::string path;
  std::string text;  // the whole file as it will be written
  // What replacing the chart would lose (holds, rolls, mines, lifts, fakes, keysounds, notes
  // off the 16-row grid), with their counts; nothing when it loses nothing. The window asks
  // before writing; the command line refuses unless told to replace.
  std::optional<std::string> losses;
  // Said before writing; the export goes on: another chart of the same difficulty that stays,
  // a source chart no longer there.
  std::vector<std::string> notices;
};

// Reads the target, checks the settings and works out the new text, as ExportSongMeasures does,
// without writing. source is the chart the measures were brought in from, when they were.
ExportPlan PlanExport(const std::vector<SongMeasure>& measures, const std::string& path,
                      SimfileFormat format, const SongSettings& song,
                      const std::optional<SourceChart>& source = std::nullopt);

// Writes the planned text through the chart file's safe replace; throws OutputFileError, and
// the old file stays as it was.
void WriteExport(const ExportPlan& plan);

// Writes the chart lines to path in the format with the song's settings. The target is read
// again first: a file the reader refuses is never written (SimfileError); a file that is there
// is merged into (see MergedSimfileText), else a new file is written. Settings that cannot be
// written throw SongSettingsError, a chart that is too long ChartTooLongError, both before
// anything is written; the write itself is the chart file's safe replace (OutputFileError), so
// a failure leaves the old file as it was.
void ExportChartLines(const ChartLines& lines, const std::string& path, SimfileFormat format,
                      const SongSettings& song);
// The same for measures already laid out from the chart lines.
void ExportSongMeasures(const std::vector<SongMeasure>& measures, const std::string& path,
                        SimfileFormat format, const SongSettings& song);

// The settings an export starts from. With a file there: its title, artist and music, its BPM
// and offset where it has them and the meter of its chart of the difficulty; the rest, and
// everything without a file, from last_used, the title then being the chart file's name
// without its extension.
SongSettings ProposedSongSettings(const std::optional<FileSongValues>& file,
                                  const std::string& chart_path, const SongSettings& last_used);

}  // namespace quillforge
