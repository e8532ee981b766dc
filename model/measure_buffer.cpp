// Placing arrows and moving the cursor within the measure in progress.
#include "model/measure_buffer.h"

namespace quillforge {

void MeasureBuffer::PutStep(StepMask mask, bool sixteenth) {
  StepMask& row = steps[cursor_row - 1];
  if (mask == kNoArrow) {
    row = kNoArrow;
    return;
  }
  if (IsSingleArrow(row) && IsSingleArrow(mask) && row != mask) {
    row += mask;
  } else {
    row = mask;
  }
  if (sixteenth) {
    CursorNext16th();
  } else {
    CursorNext8th();
  }
}

void MeasureBuffer::ClearMeasure() {
  steps.fill(kNoArrow);
  cursor_row = kFirstRow;
}

void MeasureBuffer::CursorNext8th() {
  // Rows 15 and 16 have no eighth-note row below them.
  if (cursor_row >= kLastRow - 1) return;
  cursor_row += IsEighthNoteRow(cursor_row) ? 2 : 1;
}

void MeasureBuffer::CursorNext16th() {
  if (cursor_row < kLastRow) ++cursor_row;
}

void MeasureBuffer::CursorPrev8th() {
  if (cursor_row == kFirstRow) return;
  cursor_row -= IsEighthNoteRow(cursor_row) ? 2 : 1;
}

void MeasureBuffer::CursorPrev16th() {
  if (cursor_row > kFirstRow) --cursor_row;
}

}  // namespace quillforge
