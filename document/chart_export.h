// Exporting a chart to .sm, .ssc or .dwi, shared by the window and the command line.
#pragma once

#include <optional>
#include <string>

#include "formats/simfile_contents.h"
#include "formats/simfile_format.h"
#include "formats/song_measures.h"
#include "formats/song_settings.h"
#include "model/measure_line.h"

namespace quillforge {

// What the file at path holds, read as the format: nothing when no file is there. Throws
// SimfileError, naming the file by its full path, when it cannot be read, is larger than
// kLargestChartFile or the strict reader refuses it.
std::optional<FileSongValues> ReadExportTarget(const std::string& path, SimfileFormat format);

// Writes the chart lines to path in the format with the song's settings. The target is read
// again first: a file the reader refuses is never written (SimfileError); a file that is there
// is merged into (see MergedSimfileText), else a new file is written. Settings that cannot be
// written throw SongSettingsError, a chart that is too long ChartTooLongError, both before
// anything is written; the write itself is the chart file's safe replace (FileCreateError,
// StreamWriteError), so a failure leaves the old file as it was.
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
