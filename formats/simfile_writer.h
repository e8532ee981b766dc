// The text every format is made of: a whole new file, one chart, one song tag's value.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "formats/simfile_format.h"
#include "formats/song_measures.h"
#include "formats/song_settings.h"

namespace quillforge {

// The line end of every file this export writes new.
inline constexpr std::string_view kCrLf = "\r\n";

// A whole new file: the song tags one a line, then the dance-single chart; CR LF line ends.
std::string SimfileText(SimfileFormat format, const SongSettings& song,
                        const std::vector<SongMeasure>& measures);

// The dance-single chart alone, from its first "#" to its last ";", its lines joined by
// line_end: the #NOTES tag in .sm, the #NOTEDATA block in .ssc, the #SINGLE tag in .dwi.
std::string ChartText(SimfileFormat format, const SongSettings& song,
                      const std::vector<SongMeasure>& measures, std::string_view line_end);

// What stands between the line end after the tag before a chart and the chart itself in a new
// file: a blank line and the chart's comment line in .sm and .ssc, nothing in .dwi.
std::string ChartLeadIn(SimfileFormat format, std::string_view line_end);

// The tag that holds a song field: "TITLE", "MUSIC" (.dwi "FILE"), "OFFSET" (.dwi "GAP"),
// "BPMS" (.dwi "BPM"), "SAMPLESTART", ...
std::string_view SongTagName(SimfileFormat format, SongField field);

// The field's value as a new file writes it: the text as it is, a number as its row says for
// the format (the offset with six decimals, .dwi's gap in whole milliseconds of the opposite
// sign; the BPM as "0.000000=<bpm>", .dwi's bare).
std::string SongTagValue(SimfileFormat format, SongField field, const SongSettings& song);

}  // namespace quillforge
