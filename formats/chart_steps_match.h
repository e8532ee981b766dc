// Whether a chart's notes in a file are the steps an export would write in their place.
#pragma once

#include <vector>

#include "formats/simfile_notes.h"
#include "formats/song_measures.h"

namespace quillforge {

// True when the notes hold nothing the editor cannot (only taps, each on a sixteenth row) and
// put the same arrows on the same rows, measure by measure, as the measures. Empty measures at
// the end of either count for nothing: no game plays them.
bool SameSteps(const SimfileNotes& notes, const std::vector<SongMeasure>& measures);

}  // namespace quillforge
