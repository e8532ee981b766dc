// The journal's format: a header with the format version, then append-only records, each
// framed by its size and a CRC-32, and what replaying them gives back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "model/chart.h"
#include "storage/text_file_reader.h"

namespace quillforge {

// The format this editor writes. A journal of a higher version is refused, never guessed at;
// every lower one is read (version 1 has no change records, version 2 no simfile, version 3 no
// song, version 4 no song list's part of the music).
inline constexpr std::uint32_t kJournalVersion = 5;

// A journal cannot be read (not a journal, or a newer format) or written. The message is for the
// user and names the file.
class JournalError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The journal comes from a newer format: kept for the editor that can read it.
class NewerJournalError : public JournalError {
 public:
  using JournalError::JournalError;
};

// The simfile a chart was brought in from, where an export writes it back into the same chart.
struct JournalSimfile {
  std::string path;             // absolute
  std::uint8_t format = 0;      // the simfile format's number, kept as the document gives it
  std::uint32_t chart = 0;      // its index among every chart of the file
  std::string difficulty_name;  // as written there
  // The chart file proposed beside it: the simfile counts while that is the chart's file.
  std::string chart_file;

  bool operator==(const JournalSimfile&) const = default;
};

// The song values the chart played with when they were set in the editor (the song form, or an
// undo or redo of it): the music file's full path, the BPM, the offset and the song list's part
// of the music (its start and length in seconds; nothing in a journal written before it was
// kept), to every bit.
struct JournalSong {
  std::string music;
  double bpm = 0;
  double offset = 0;
  std::optional<double> sample_start;
  std::optional<double> sample_length;

  bool operator==(const JournalSong&) const = default;
};

// Everything restoring needs: the chart lines, the measure in progress with its number and cursor
// row, the save dialog's last file, and whether anything changed since the last save or open.
struct JournalState {
  Chart chart;
  // The file last chosen in the save dialog or opened, as an absolute path; empty before either.
  std::string save_file;
  // The simfile of the last import; an open forgets it.
  std::optional<JournalSimfile> simfile;
  // The song set in the editor; nothing when it is what the chart's files give. An open forgets
  // it.
  std::optional<JournalSong> song;
  // The chart's content (lines, arrows, measure number) changed since the last successful save,
  // open or "new"; moving the cursor alone does not count.
  bool unsaved = false;

  // What the start-up question offers back: a change no save covered, in a chart that holds work.
  bool HoldsUnsavedWork() const { return unsaved && HoldsWork(chart); }
};

// The kinds of record, by what they do to the state.
enum class RecordKind : std::uint8_t {
  kSnapshot = 1,  // the whole state: a new journal's start and a compacted journal's start
  kOpen = 2,      // a chart file was opened: its lines and measure, its path; clean
  kNew = 3,       // "new": an empty chart at measure 1; the save file stays; clean
  kCommit = 4,    // a line was appended (Enter, or the start of a save), and the measure now
  kUndo = 5,      // the chart keeps its first lines only (Backspace), and the measure now
  kMeasure = 6,   // the measure in progress after a key that changed it
  kSaveFile = 7,  // a file was chosen in the save dialog (the save itself may still fail)
  kSaved = 8,     // the chart was written to that file: clean
  // Version 2: any change, its undo or its redo. Lines replaced at a position, the measure in
  // progress now (when it changed), and whether the chart is unsaved now: an undo back to what
  // was saved makes it clean again.
  kChange = 9,
  // Version 3: the chart now on screen was brought in from this simfile (after its open record).
  // A snapshot of version 3 ends with the simfile where there is one.
  kSimfile = 10,
  // Version 4: the song set in the editor. A snapshot of version 4 ends with the song where
  // there is one, after the simfile (one with an empty path where there is none).
  kSong = 11,
};

// The lines a change puts in place of `erased` lines from position `at`.
struct LineSplice {
  std::size_t at = 0;
  std::size_t erased = 0;
  std::span<const std::string> inserted;
};

// Each function appends one framed record to `out`.
void AppendJournalHeader(std::string& out);
void AppendSnapshotRecord(std::string& out, const JournalState& state);
void AppendOpenRecord(std::string& out, std::string_view path, const Chart& chart);
void AppendNewRecord(std::string& out);
void AppendCommitRecord(std::string& out, std::string_view line, const MeasureBuffer& measure);
void AppendUndoRecord(std::string& out, std::size_t lines_left, const MeasureBuffer& measure);
void AppendMeasureRecord(std::string& out, const MeasureBuffer& measure);
void AppendSaveFileRecord(std::string& out, std::string_view path);
void AppendSavedRecord(std::string& out, std::string_view path);
void AppendSimfileRecord(std::string& out, const JournalSimfile& simfile);
void AppendSongRecord(std::string& out, const JournalSong& song);
// `measure` is null when the change leaves the measure in progress as it was.
void AppendChangeRecord(std::string& out, const LineSplice& lines, const MeasureBuffer* measure,
                        bool unsaved);

// Applies the framed records in `records` (no header) to the state; false, with the state
// changed up to the bad one, when one is not a valid record. The journal's writer keeps its
// own copy of the state through this, so that copy is what a replay gives by construction.
bool ApplyJournalRecords(JournalState& state, std::string_view records);

// What a journal gives back.
struct JournalReading {
  JournalState state;
  // A record before the last one was bad: the state is what the records before it give.
  bool damaged = false;
  // The last record was cut short (the editor was killed while writing it) and is left out.
  bool torn = false;
  // The records read, the first snapshot included.
  std::size_t records = 0;
};

// Replays a whole journal. A record cut short at the end is left out (torn): one whose size
// runs past the end, whose bytes read as the beginning of a valid record and after which no
// whole record starts anywhere; or a bad last record, or zeros. Anything else that is bad stops
// the replay there (damaged), garbage after the last record included. Throws JournalError when
// the bytes are not a journal or come from a newer format; `path` only names the file in
// messages.
JournalReading ReadJournal(std::string_view bytes, const std::string& path);

// Whether the bytes begin with a header and one whole, valid record: a compacted journal that
// got this far holds everything its predecessor held.
bool StartsWithWholeSnapshot(std::string_view bytes);

}  // namespace quillforge
