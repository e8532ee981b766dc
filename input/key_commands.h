// What each key's action asks of the document: a change of the chart, a cursor move, another
// measure on show, undo or redo, a nudge of the song.
#pragma once

#include <cstdint>

#include "keys/action.h"
#include "model/chart_edit.h"
#include "model/measure_buffer.h"

namespace quillforge {

// The one step from an action to what it asks of the document, decided from the measure on
// show and the number of the measure in progress (the shown measure is a committed one when its
// number is lower). An action that would change nothing gives std::monostate, and so do the
// window's own: play, loop, stop, open, export and the song's and the keys' forms. An action that
// changes no steps is no change of the chart, at most a cursor move.
EditorCommand CommandForAction(const MeasureBuffer& shown, std::int32_t in_progress_no,
                               Action action);

}  // namespace quillforge
