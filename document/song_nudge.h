// The song's nudges: the offset and BPM one step up or down, and the label that shows the result.
#pragma once

#include <optional>
#include <string>

#include "formats/song_settings.h"
#include "model/chart_edit.h"

namespace quillforge {

// The values after the nudge, rounded to the six decimals a simfile keeps, so that a run of
// steps adds up to whole steps; nothing when the result lies outside what the song form takes
// (a BPM of 0 or less or kBpmLimit and more, an offset beyond kOffsetLimit).
std::optional<SongValues> NudgedValues(const SongValues& values, const SongNudge& nudge);

// Whether the nudge changes the BPM; every other nudge changes the offset. Nudges of the same
// value make one run, one change for undo.
bool NudgesBpm(const SongNudge& nudge);

// The nudged value as the measure label shows it: the offset with its sign and three decimals
// ("+0.012s", "-1.250s"), the BPM with two ("140.01").
std::string NudgeLabel(const SongValues& values, const SongNudge& nudge);

}  // namespace quillforge
