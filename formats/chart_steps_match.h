// Whether a chart's notes in a file are the steps an export would write in their place.
#pragma once

#include <vector>

#include "formats/simfile_contents.h"
#include "formats/simfile_notes.h"
#include "formats/song_measures.h"

namespace quillforge {

// True when the notes hold nothing the editor cannot (only taps, each on a sixteenth row) and
// put the same arrows on the same rows, measure by measure, as the measures. Empty measures at
// the end of either count for nothing: no game plays them.
bool SameSteps(const SimfileNotes& notes, const std::vector<SongMeasure>& measures);

// Whether the chart's notes in `text`, read by the one decoder, are these steps; notes the
// decoder refuses are not.
bool ChartHasSteps(std::string_view text, const SimfileContents& contents,
                   const SimfileChart& chart, SimfileFormat format,
                   const std::vector<SongMeasure>& measures);

// The first dance-single chart of the file that holds these steps; nothing when none does.
const SimfileChart* ChartWithSteps(std::string_view text, const SimfileContents& contents,
                                   SimfileFormat format, const std::vector<SongMeasure>& measures);

}  // namespace quillforge
