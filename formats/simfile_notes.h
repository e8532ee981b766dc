// The one decoder of a chart's notes in .sm, .ssc and .dwi: every note with its exact position.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quillforge {

// What a note is. A hold and a roll begin at a head and end at a tail in the same column.
enum class NoteKind : std::uint8_t {
  kTap,       // .sm "1"; .dwi a panel character
  kHoldHead,  // .sm "2"; .dwi an arrow after "!"
  kRollHead,  // .sm "4"
  kTail,      // .sm "3"; .dwi a held column's next arrow
  kMine,      // "M"
  kLift,      // "L"
  kFake,      // "F"
  kKeysound,  // "K"
  kUnknown,   // any other character that is not "0"
};
inline constexpr std::size_t kNoteKindCount = 9;

// A dance-single chart has four columns: left, down, up, right.
inline constexpr int kSingleColumns = 4;

// One note where the file puts it: row `row` of `rows_in_measure` equal rows of the measure
// `measure` (counted from 0), so its time in the measure is exactly row / rows_in_measure.
// In .sm and .ssc rows_in_measure is the measure's count of rows; .dwi steps are placed on 192
// rows a measure, the finest step its brackets have.
struct SimfileNote {
  std::int32_t measure = 0;
  std::int32_t row = 0;
  std::int32_t rows_in_measure = 1;
  std::int32_t line = 1;  // the file line the note is written on
  std::uint8_t column = 0;
  NoteKind kind = NoteKind::kTap;
  char symbol = '1';  // as written (.dwi: the panel character)
  bool keysound_index = false;  // .sm/.ssc: a keysound's "[n]" follows the character

  // Whether the note falls on one of the measure's 16 sixteenth-note rows.
  bool OnSixteenthGrid() const {
    return static_cast<std::int64_t>(row) * 16 % rows_in_measure == 0;
  }
};

struct SimfileNotes {
  // In the order of the file: by measure, then row, then column.
  std::vector<SimfileNote> notes;
  // Every measure the chart has, empty ones included.
  std::int32_t measure_count = 0;
};

// Where the notes' text stands, for messages: "ﾌｧｲﾙ <path> の <line> 行目: ...".
struct NotesSource {
  std::string path;
  int first_line = 1;  // the line the text's first character is on
};

// The notes value of .sm's #NOTES (its sixth field) or .ssc's #NOTES, comments already left out:
// measures apart by ",", one row a line of exactly `columns` characters, blanks around ignored.
// "0" is empty; 1 tap, 2 hold head, 3 tail, 4 roll head, M mine, L lift, F fake, K keysound,
// anything else an unknown note. A note's character may be followed by its keysound's index,
// "[" digits "]", which marks the note (keysound_index) and takes no column. A measure may have
// any number of rows. Throws SimfileError naming the line for a row of the wrong width, a
// malformed index and a measure without rows. Text with no rows at all is a chart of no
// measures.
SimfileNotes DecodeSmNotes(std::string_view text, const NotesSource& source,
                           int columns = kSingleColumns);

// The steps of a .dwi #SINGLE: one panel character an eighth note; "(" switches to sixteenths,
// "[" to 24ths, "{" to 64ths, "`" to 192nds, any of ") ] } ' >" back to eighths; "<...>" puts
// its characters on one row, except that a "<" whose group holds a "0" switches to 192nds, as
// in old files and the games; "X!Y" makes the arrows of Y holds,
// each ending at that column's next arrow, which is its tail. Blanks and line ends are ignored.
// Throws SimfileError naming the line for any other character, a "!" without its arrows, and a
// bracket or "<" still open at the end. The measures are those the characters cover, the last
// one counted when any character stands in it.
SimfileNotes DecodeDwiSteps(std::string_view text, const NotesSource& source);

// How many notes of each kind, and how many of them stand off the 16-row grid. A note carrying a
// keysound index counts as a keysound too, once.
struct NoteCounts {
  std::array<std::int64_t, kNoteKindCount> by_kind{};
  std::int64_t off_grid = 0;

  std::int64_t of(NoteKind kind) const { return by_kind[static_cast<std::size_t>(kind)]; }
  bool operator==(const NoteCounts&) const = default;
};

NoteCounts CountNotes(const SimfileNotes& notes);

}  // namespace quillforge
