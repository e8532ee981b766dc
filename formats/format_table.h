// One row per format: everything the reader, the writers and the merge decide by the format.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formats/difficulty.h"
#include "formats/required.h"
#include "formats/simfile_format.h"
#include "formats/song_measures.h"
#include "formats/song_settings.h"

namespace quillforge {

inline constexpr std::size_t kFormatCount = 3;

// How a format marks off its charts.
enum class ChartDelimiting {
  kNotesTag,       // .sm: one tag a chart, its fields apart by ":"
  kNoteDataBlock,  // .ssc: from the opening tag to its notes tag; the tags between are its own
  kStepsTypeTag,   // .dwi: one tag a chart, named by its steps type
};

// One song tag of a new file, in the order the file holds them.
using HeaderTag = std::pair<std::string_view, std::string>;

struct FormatRow {
  Required<SimfileFormat> format;
  Required<std::string_view> extension;  // without its dot, lowercase
  Required<bool> escapes;                // "\" takes the next character as it is
  Required<int> decimals;                // the fixed decimals of the numbers it writes
  std::array<Required<std::string_view>, kDifficulties.size()> difficulty_names;
  Required<ChartDelimiting> charts;
  // The tags that hold a chart (.sm, .dwi) or close its block (.ssc), any case.
  Required<std::span<const std::string_view>> chart_tags;
  // The tag that opens a chart's block, where charts are blocks.
  Required<std::string_view> chart_opening_tag;
  // The steps type a dance-single chart is written with: the .sm field, the .dwi tag name.
  Required<std::string_view> dance_single;
  // What a new file writes: its song tags, and one dance-single chart from its first "#" to
  // its last ";".
  Required<std::vector<HeaderTag> (*)(const SongSettings&)> header_tags;
  Required<void (*)(std::string&, const SongSettings&, const std::vector<SongMeasure>&,
                    std::string_view line_end)>
      append_chart;
  // What stands between the tag before a new chart and the chart itself: a blank line and a
  // comment line (line ends where "\n" stands), or nothing.
  Required<std::string_view> chart_lead_in;
};

const FormatRow& RowOf(SimfileFormat format);
const std::array<FormatRow, kFormatCount>& FormatRows();

}  // namespace quillforge
