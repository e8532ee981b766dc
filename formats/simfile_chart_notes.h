// The notes of one chart of a simfile already read: found in its tag and decoded.
#pragma once

#include <string>
#include <string_view>

#include "formats/simfile_contents.h"
#include "formats/simfile_format.h"
#include "formats/simfile_notes.h"

namespace quillforge {

// Decodes the notes of `chart`, one of contents.charts, read from `text` (the same text) as
// `format`: .sm and .ssc through DecodeSmNotes, .dwi through DecodeDwiSteps. Only this chart is
// decoded; a fault in it throws SimfileError naming path and the line.
SimfileNotes DecodeChartNotes(std::string_view text, const SimfileContents& contents,
                              const SimfileChart& chart, SimfileFormat format,
                              const std::string& path);

}  // namespace quillforge
