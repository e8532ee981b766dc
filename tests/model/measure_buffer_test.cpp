// Placing arrows and moving the cursor in the measure in progress.
#include "model/measure_buffer.h"

#include <gtest/gtest.h>

namespace quillforge {
namespace {

// Drives a MeasureBuffer through its cursor moves, PutStep and ClearMeasure and checks the rows
// and the cursor afterwards. PutStep writes to the row under the cursor and may then move it, so
// the tests set cursor_row first. Rows run from 1 to 16 in cursor_row and step(), while the steps
// array behind them is indexed from 0.
TEST(MeasureBuffer, StartsEmptyOnRowOneOfMeasureOne) {
  const MeasureBuffer measure;
  for (int row = 1; row <= 16; ++row) EXPECT_EQ(measure.step(row), 0) << "row " << row;
  EXPECT_EQ(measure.cursor_row, 1);
  EXPECT_EQ(measure.measure_no, 1);
}

// The resulting row of each move from every starting row.
struct CursorMoves {
  int row, next8th, next16th, prev8th, prev16th;
};
// An 8th move goes to the nearest odd row in its direction: from 4, next gives 5 and previous
// gives 3. Rows 15 and 16 have no odd row after them, so next 8th leaves the cursor where it is.
constexpr CursorMoves kCursorMoves[] = {
    {1, 3, 2, 1, 1},      {2, 3, 3, 1, 1},      {3, 5, 4, 1, 2},      {4, 5, 5, 3, 3},
    {5, 7, 6, 3, 4},      {6, 7, 7, 5, 5},      {7, 9, 8, 5, 6},      {8, 9, 9, 7, 7},
    {9, 11, 10, 7, 8},    {10, 11, 11, 9, 9},   {11, 13, 12, 9, 10},  {12, 13, 13, 11, 11},
    {13, 15, 14, 11, 12}, {14, 15, 15, 13, 13}, {15, 15, 16, 13, 14}, {16, 16, 16, 15, 15},
};

// A new buffer for each call keeps one move from building on another.
int MovedFrom(int row, void (MeasureBuffer::*move)()) {
  MeasureBuffer measure;
  measure.cursor_row = row;
  (measure.*move)();
  return measure.cursor_row;
}

TEST(MeasureBuffer, CursorMovesStopAtTheEndsWithoutWrapping) {
  for (const CursorMoves& c : kCursorMoves) {
    SCOPED_TRACE(c.row);
    EXPECT_EQ(MovedFrom(c.row, &MeasureBuffer::CursorNext8th), c.next8th);
    EXPECT_EQ(MovedFrom(c.row, &MeasureBuffer::CursorNext16th), c.next16th);
    EXPECT_EQ(MovedFrom(c.row, &MeasureBuffer::CursorPrev8th), c.prev8th);
    EXPECT_EQ(MovedFrom(c.row, &MeasureBuffer::CursorPrev16th), c.prev16th);
  }
}

struct PutStepCase {
  const char* what;
  StepMask before;
  StepMask mask;
  StepMask after;
};
// Masks join only when the row and the new mask are different single arrows: 1 then 8 gives 9.
// Otherwise the new mask replaces the row, so 9 then 2 gives 2 and not 11.
constexpr PutStepCase kPutStepCases[] = {
    {"mask 0 empties a pair", 9, 0, 0},
    {"mask 0 on an empty row", 0, 0, 0},
    {"an arrow on an empty row", 0, 4, 4},
    {"a pair on an empty row", 0, 10, 10},
    {"a second arrow joins the first", 1, 8, 9},
    {"a second arrow joins, smaller bit second", 8, 2, 10},
    {"the same arrow again leaves the row", 1, 1, 1},
    {"a pair replaces a single arrow", 1, 6, 6},
    {"a third arrow replaces a pair", 9, 2, 2},
    {"a pair replaces a pair", 3, 12, 12},
};

TEST(MeasureBuffer, PutStepCombinesOnlyTwoDifferentSingleArrows) {
  for (const PutStepCase& c : kPutStepCases) {
    SCOPED_TRACE(c.what);
    MeasureBuffer measure;
    measure.cursor_row = 7;
    // Index 6 is row 7, where the cursor stands. Writing the array directly sets the starting mask
    // without PutStep's own rules.
    measure.steps[6] = c.before;
    measure.PutStep(c.mask, false);
    EXPECT_EQ(measure.step(7), c.after);
  }
}

TEST(MeasureBuffer, PutStepAdvancesByEighthOrSixteenthButNotAfterMaskZero) {
  struct Case {
    StepMask mask;
    bool sixteenth;
    int start, cursor_after;
  };
  // From row 15 an eighth would land on 17, so the cursor stays, while a sixteenth still reaches
  // 16.
  const Case cases[] = {
      {4, false, 1, 3},   {4, true, 1, 2},   {0, false, 7, 7},   {0, true, 7, 7},
      {1, false, 16, 16}, {1, true, 16, 16}, {1, false, 15, 15}, {1, true, 15, 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mask " << c.mask << " from row " << c.start);
    MeasureBuffer measure;
    measure.cursor_row = c.start;
    measure.PutStep(c.mask, c.sixteenth);
    EXPECT_EQ(measure.step(c.start), c.mask);
    EXPECT_EQ(measure.cursor_row, c.cursor_after);
  }
}

TEST(MeasureBuffer, TheLastEighthRowTakesTwoArrowsAsAPair) {
  MeasureBuffer measure;
  measure.cursor_row = 15;
  measure.PutStep(1, false);
  measure.PutStep(8, false);
  EXPECT_EQ(measure.step(15), 9);
  EXPECT_EQ(measure.cursor_row, 15);
}

TEST(MeasureBuffer, NoSequenceOfKeysLeavesThreeArrowsOnARow) {
  // Every mask the keyboard passes, in every order of three, on one row.
  const StepMask key_masks[] = {0, 1, 2, 3, 4, 5, 6, 8, 9, 10, 12};
  for (StepMask a : key_masks) {
    for (StepMask b : key_masks) {
      for (StepMask c : key_masks) {
        MeasureBuffer measure;
        // An arrow put on row 16 leaves the cursor there, so all three masks meet on the same row.
        measure.cursor_row = 16;
        for (StepMask m : {a, b, c}) measure.PutStep(m, false);
        const StepMask row = measure.step(16);
        // Each set bit is one arrow.
        EXPECT_LE(__builtin_popcount(static_cast<unsigned>(row)), 2) << a << b << c;
      }
    }
  }
}

TEST(MeasureBuffer, ClearMeasureKeepsTheMeasureNumber) {
  MeasureBuffer measure;
  // Differs from the starting number 1, so a clear that reset the number would show.
  measure.measure_no = 5;
  measure.cursor_row = 12;
  measure.steps.fill(4);
  measure.ClearMeasure();
  for (int row = 1; row <= 16; ++row) EXPECT_EQ(measure.step(row), 0);
  EXPECT_EQ(measure.cursor_row, 1);
  EXPECT_EQ(measure.measure_no, 5);
}

}  // namespace
}  // namespace quillforge
