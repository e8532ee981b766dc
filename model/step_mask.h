// Step masks: the arrows of one row as bits, and the rows of a measure.
#pragma once

#include <cstdint>

namespace quillforge {

// The low four bits of a row: bit 0 left, bit 1 down, bit 2 up, bit 3 right. The editor only
// produces 0, the four single arrows and the six pairs; three or four arrows never occur.
using StepMask = std::int32_t;

inline constexpr StepMask kNoArrow = 0;
inline constexpr StepMask kLeft = 1;
inline constexpr StepMask kDown = 2;
inline constexpr StepMask kUp = 4;
inline constexpr StepMask kRight = 8;

constexpr bool IsSingleArrow(StepMask mask) {
  return mask == kLeft || mask == kDown || mask == kUp || mask == kRight;
}

// A measure has 16 rows of a sixteenth note each, numbered 1..16 from the top. The quarter-note
// rows, where the four beats begin, are 1, 5, 9 and 13; the odd rows are the eighth-note rows.
inline constexpr int kRowsPerMeasure = 16;
inline constexpr int kFirstRow = 1;
inline constexpr int kLastRow = kRowsPerMeasure;

constexpr bool IsEighthNoteRow(int row) {
  return row % 2 == 1;
}
constexpr bool IsQuarterNoteRow(int row) {
  return row % 4 == 1;
}

}  // namespace quillforge
