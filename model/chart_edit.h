// Changes to a chart as values: what changes, from what to what. The document applies them,
// records them in the journal and keeps them for undo.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <variant>

#include "model/measure_buffer.h"
#include "model/measure_line.h"

namespace quillforge {

// A measure's 16 rows, four bits a row (row 1 in the lowest bits): what a history step keeps
// instead of the 64-byte array.
using PackedSteps = std::uint64_t;

constexpr PackedSteps PackSteps(const std::array<StepMask, kRowsPerMeasure>& steps) {
  PackedSteps packed = 0;
  for (int row = kLastRow; row >= kFirstRow; --row) {
    packed = (packed << 4) | (static_cast<PackedSteps>(steps[row - 1]) & 0xF);
  }
  return packed;
}

constexpr std::array<StepMask, kRowsPerMeasure> UnpackSteps(PackedSteps packed) {
  std::array<StepMask, kRowsPerMeasure> steps{};
  for (StepMask& mask : steps) {
    mask = static_cast<StepMask>(packed & 0xF);
    packed >>= 4;
  }
  return steps;
}

// A step key, keypad 5 or Delete on the shown measure: its rows and cursor before and after.
// On a committed measure (one numbered below the measure in progress) its last line is
// rewritten, or a line is inserted when the number has none.
struct MeasureEdit {
  PackedSteps steps_before = 0;
  PackedSteps steps_after = 0;
  // Filled by the document on a committed measure's first change: the line's bytes, when
  // encoding its steps again would not give them back (an opened "#0001:4000000000000000").
  std::unique_ptr<std::string> original_line;
  std::int32_t measure_no = 1;
  std::int8_t cursor_before = kFirstRow;
  std::int8_t cursor_after = kFirstRow;
  bool committed = false;
  // Filled by the document: the number had no line, so this change inserted one.
  bool inserted_line = false;
};

// Enter on the measure in progress: its line is appended and the next, empty measure begins.
struct CommitEdit {
  PackedSteps steps = 0;
  std::int32_t measure_no = 1;
  std::int8_t cursor_before = kFirstRow;
};

// Backspace on the measure in progress: the last line is taken back (every line on measure 1)
// and the measure starts again empty.
struct TakeBackEdit {
  PackedSteps steps = 0;
  // Filled by the document: the lines taken back, moved out of the chart.
  std::unique_ptr<ChartLines> taken;
  std::int32_t measure_no = 1;
  std::int8_t cursor_before = kFirstRow;
};

// The line a save appends before its dialog: the measure in progress as it stands.
struct AppendLineEdit {
  // The measure in progress's cursor at the save, where undo and redo put it back.
  std::int8_t cursor = kFirstRow;
};

// What the document keeps beside the chart and swaps with it: only the document knows what it
// holds, so the pointers delete through a function of the document's.
struct DocumentHoldings;
struct SongChange;
template <typename T>
using HeldBy = std::unique_ptr<T, void (*)(T*)>;

// What an open, "new" or an import replaces, or what an undo of it brings back: the whole chart
// with everything the document holds beside it (the remembered file, the song, the export
// target). Applying the edit swaps it with the document's, so the replaced chart is moved into
// the history, never copied.
struct ReplaceEdit {
  HeldBy<DocumentHoldings> other;
};

// The song form's OK, and its undo and redo: the song's values swap with the document's.
struct SongEdit {
  HeldBy<SongChange> other;
};

using ChartEdit =
    std::variant<MeasureEdit, CommitEdit, TakeBackEdit, AppendLineEdit, ReplaceEdit, SongEdit>;

// What a key asks of the editor besides a change: none of these is a change of the chart.
struct CursorMove {
  std::int8_t row = kFirstRow;
};
// Shows the measure of that number: the measure in progress when it is its number.
struct ShowMeasure {
  std::int32_t measure_no = 1;
};
struct UndoCommand {};
struct RedoCommand {};

// A nudge of the song's offset or BPM by one step, up or down: a song change, which the document
// merges with the nudge of the same value just before it.
enum class NudgeStep : std::uint8_t {
  kOffsetMillisecond,
  kOffsetTenMilliseconds,
  kOffsetHalfBeat,  // half a beat at the song's BPM
  kBpmHundredth,
  kBpmOne,
};
struct SongNudge {
  NudgeStep step = NudgeStep::kOffsetMillisecond;
  bool up = true;
  bool operator==(const SongNudge&) const = default;
};

using EditorCommand = std::variant<std::monostate, ChartEdit, CursorMove, ShowMeasure, UndoCommand,
                                   RedoCommand, SongNudge>;

}  // namespace quillforge
