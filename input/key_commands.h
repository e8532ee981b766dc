// What each released key asks of the editor: a change of the chart, a cursor move, another
// measure on show, undo or redo.
#pragma once

#include <cstdint>

#include "input/key.h"
#include "model/chart_edit.h"
#include "model/measure_buffer.h"

namespace quillforge {

// The one step from a key to what it asks for, decided from the measure on show and the number
// of the measure in progress (the shown measure is a committed one when its number is lower).
// A key that would change nothing gives std::monostate; a key that changes no steps is no
// change of the chart, at most a cursor move.
EditorCommand CommandForKey(const MeasureBuffer& shown, std::int32_t in_progress_no, Key key,
                            KeyModifiers modifiers);

}  // namespace quillforge
