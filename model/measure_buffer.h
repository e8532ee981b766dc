// The measure in progress: its 16 rows of arrows, the cursor row and the measure number.
#pragma once

#include <array>
#include <cstdint>

#include "model/step_mask.h"

namespace quillforge {

struct MeasureBuffer {
  // steps[r - 1] holds row r.
  std::array<StepMask, kRowsPerMeasure> steps{};
  // The number of the measure in progress, 1 or more.
  std::int32_t measure_no = 1;
  // The row that the next PutStep writes; always 1..16.
  std::int32_t cursor_row = 1;

  StepMask step(int row) const { return steps[row - 1]; }

  // Places mask on the cursor row and, unless mask is 0, moves the cursor on: one row when
  // sixteenth, else to the next eighth-note row. A second single arrow joins a single arrow;
  // anything else replaces the row, so a row never holds three arrows.
  void PutStep(StepMask mask, bool sixteenth);
  // Empties every row and puts the cursor on row 1; the measure number stays.
  void ClearMeasure();

  // None of the moves wraps or leaves the measure: at the end of its range the cursor stays.
  void CursorNext8th();
  void CursorNext16th();
  void CursorPrev8th();
  void CursorPrev16th();
};

}  // namespace quillforge
