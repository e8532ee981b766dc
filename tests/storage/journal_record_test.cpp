// The journal's records replayed: every kind of change, a record cut short at the end, damage in
// the middle, a newer format refused, and bytes that are no journal at all.
#include "storage/journal_record.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "tests/support/journal_bytes.h"
#include "tests/support/journal_state_text.h"

namespace quillforge {
namespace {

using testing::StateText;

// Builds a measure buffer from 1-based rows, as the editor counts them. The pair {3, kUp} lands in
// steps[2]; rows that are not named keep what a default MeasureBuffer holds. The row is not
// checked here, so callers must pass rows that exist in steps. The measure number and the cursor
// are stored as given, which lets a case further down ask for measure 0 or cursor row 17.
MeasureBuffer Measure(int measure_no, int cursor_row,
                      std::vector<std::pair<int, StepMask>> arrows = {}) {
  MeasureBuffer measure;
  measure.measure_no = measure_no;
  measure.cursor_row = cursor_row;
  for (const auto& [row, mask] : arrows) measure.steps[row - 1] = mask;
  return measure;
}

// Leaves the song and the simfile as a default JournalState has them. A case that expects either
// wraps the result in WithSong or WithSimfile.
JournalState State(ChartLines lines, MeasureBuffer measure, std::string save_file, bool unsaved) {
  JournalState state;
  state.chart.chart_lines = std::move(lines);
  state.chart.measure = measure;
  state.save_file = std::move(save_file);
  state.unsaved = unsaved;
  return state;
}

// A journal as an editor starts it, an empty chart, followed by the given records.
std::string Journal(const std::function<void(std::string&)>& records) {
  // The header and a first snapshot come before the case's own records, so each case starts its
  // replay from the empty chart. A callback that appends nothing therefore still gives a complete
  // journal.
  std::string bytes;
  AppendJournalHeader(bytes);
  AppendSnapshotRecord(bytes, JournalState{});
  records(bytes);
  return bytes;
}

// One row of the replay table: the records to append after the empty snapshot, and the state the
// replay must end in. States between the records are not compared, so a case has to be built so
// that its last state shows the effect in question.
struct ChangeCase {
  const char* name;
  std::function<void(std::string&)> records;
  JournalState expected;
};

// The arrows and the cursor stand on different rows (1, 3 and 5), so a replay that restored one
// but not the other would show in the compared state.
const MeasureBuffer kArrows = Measure(1, 5, {{1, kLeft}, {3, kUp}});
// The measure being edited is number 3, the one after the two finished lines. It already holds an
// arrow, so an open has to restore the buffer as well as the lines.
const Chart kOpened{Measure(3, 1, {{1, kRight}}), {"#001:4000", "#002:2000"}};
const JournalSimfile kSimfile{"/songs/Song.ssc", 1, 4, "Heavy", "/songs/Song.vlk"};

// Takes the state by value and returns the changed copy, so it can be nested around State and
// WithSong inside an expectation.
JournalState WithSimfile(JournalState state) {
  state.simfile = kSimfile;
  return state;
}

// The long fractions are there to catch rounding. As a double, 30.000000000000004 is the next
// value after 30, so writing the song with fewer digits would turn it into plain 30. The path
// holds a character outside ASCII, so its bytes must survive as they are.
const JournalSong kSong{"/songs/曲.ogg", 174.123456789012, -0.012345678901234, 30.000000000000004,
                        12.5};

// Uses kSong unless the case names another song. The default serves the cases that care about
// whether a song is kept, not about which one.
JournalState WithSong(JournalState state, JournalSong song = kSong) {
  state.song = std::move(song);
  return state;
}

// Each case is replayed from its own fresh journal and must end with neither flag set, since all
// its records are whole and meaningful. The cases also fix what a record leaves alone: a cursor
// move without arrows, for example, does not make the work unsaved.
TEST(JournalRecordTest, EveryKindOfChangeReplaysToTheStateItLeft) {
  const std::vector<ChangeCase> cases = {
      {"a new journal", [](std::string&) {}, State({}, Measure(1, 1), "", false)},
      {"arrows placed", [](std::string& out) { AppendMeasureRecord(out, kArrows); },
       State({}, kArrows, "", true)},
      {"the cursor moved alone", [](std::string& out) { AppendMeasureRecord(out, Measure(1, 9)); },
       State({}, Measure(1, 9), "", false)},
      {"Enter",
       [](std::string& out) {
         // The commit record carries both the finished line and the measure that follows it.
         // Replay appends the line and replaces the buffer, so the arrows placed just before are
         // gone from the measure and remain in the line's text.
         AppendMeasureRecord(out, kArrows);
         AppendCommitRecord(out, "#001:14000000", Measure(2, 1));
       },
       State({"#001:14000000"}, Measure(2, 1), "", true)},
      {"Backspace takes one line back",
       [](std::string& out) {
         // The number in an undo record is how many lines are kept, not how many are removed. With
         // two lines committed, 1 keeps "#001:4000" and drops "#002:8000".
         AppendCommitRecord(out, "#001:4000", Measure(2, 1));
         AppendCommitRecord(out, "#002:8000", Measure(3, 1));
         AppendUndoRecord(out, 1, Measure(2, 1));
       },
       State({"#001:4000"}, Measure(2, 1), "", true)},
      {"Backspace on measure 1 empties every line",
       [](std::string& out) {
         // Both lines carry the number 001, so one Backspace has more than one line to take back.
         // Keeping 0 lines empties the list, while the save file from the open stays and the work
         // becomes unsaved.
         AppendOpenRecord(out, "/charts/a.vlk", Chart{Measure(1, 1), {"#001:4000", "#001:8000"}});
         AppendUndoRecord(out, 0, Measure(1, 1));
       },
       State({}, Measure(1, 1), "/charts/a.vlk", true)},
      {"\"new\" keeps the save file and is clean",
       [](std::string& out) {
         // The arrows come after the save file record, so there is unsaved work when the new
         // record arrives. That record must clear the lines, the buffer and the unsaved mark, yet
         // leave /charts/b.txt in place.
         AppendCommitRecord(out, "#001:4000", Measure(2, 1));
         AppendSaveFileRecord(out, "/charts/b.txt");
         AppendMeasureRecord(out, kArrows);
         AppendNewRecord(out);
       },
       State({}, Measure(1, 1), "/charts/b.txt", false)},
      {"open",
       [](std::string& out) {
         // The arrows are placed first so that the open has something to replace: its own measure
         // must win and the unsaved mark must go.
         AppendMeasureRecord(out, kArrows);
         AppendOpenRecord(out, "/charts/c.vlk", kOpened);
       },
       State(kOpened.chart_lines, kOpened.measure, "/charts/c.vlk", false)},
      {"a save whose write failed remembers the file and stays unsaved",
       [](std::string& out) {
         // Naming the file and finishing the save are two records. The first sets the path and
         // leaves the unsaved mark alone, so a journal that ends between them still counts the
         // work as unsaved.
         AppendCommitRecord(out, "#001:0000", Measure(1, 1));
         AppendSaveFileRecord(out, "/read-only/d.txt");
       },
       State({"#001:0000"}, Measure(1, 1), "/read-only/d.txt", true)},
      {"a save is clean",
       [](std::string& out) {
         // The same order as a successful save: the file is named first, then the saved record
         // clears the unsaved mark. The lines and the measure pass through both records unchanged.
         AppendMeasureRecord(out, kArrows);
         AppendCommitRecord(out, "#001:14000000", kArrows);
         AppendSaveFileRecord(out, "/charts/e.txt");
         AppendSavedRecord(out, "/charts/e.txt");
       },
       State({"#001:14000000"}, kArrows, "/charts/e.txt", false)},
      {"a change after a save is unsaved again",
       [](std::string& out) {
         // The saved record stands here without a save file record before it, and its own path
         // still becomes the save file.
         AppendSavedRecord(out, "/charts/e.txt");
         AppendMeasureRecord(out, Measure(1, 1, {{1, kDown}}));
       },
       State({}, Measure(1, 1, {{1, kDown}}), "/charts/e.txt", true)},
      {"a revision in the middle, an insertion and the measure unchanged",
       [](std::string& out) {
         const ChartLines lines = {"#001:4000", "#002:2000", "#004:1000"};
         AppendOpenRecord(out, "/charts/g.txt", Chart{Measure(5, 1), lines});
         const ChartLines revised = {"#002:a000"};
         // The three values are a 0-based position, the number of lines to erase and the lines to
         // put in. {1, 1, revised} replaces "#002:2000" with "#002:a000". A null measure leaves
         // the buffer as it was, here measure 5, and the last argument is the unsaved mark to
         // store.
         AppendChangeRecord(out, {1, 1, revised}, nullptr, true);
         const ChartLines inserted = {"#003:0000"};
         // Erasing 0 lines makes this a pure insertion. Position 2 is where "#004:1000" stands
         // after the revision, so the new line lands before it.
         AppendChangeRecord(out, {2, 0, inserted}, nullptr, true);
       },
       State({"#001:4000", "#002:a000", "#003:0000", "#004:1000"}, Measure(5, 1), "/charts/g.txt",
             true)},
      {"an undo back to what was saved is clean again",
       [](std::string& out) {
         AppendCommitRecord(out, "#001:4000", Measure(2, 1));
         AppendSavedRecord(out, "/charts/h.txt");
         // Erases the saved line and marks the work unsaved. The next change puts the same line
         // back at position 0 with the mark false. Whether the chart matches what was saved is
         // thus told by the record; a change does not always mean unsaved work.
         AppendChangeRecord(out, {0, 1, {}}, nullptr, true);
         const ChartLines back = {"#001:4000"};
         AppendChangeRecord(out, {0, 0, back}, &kArrows, false);
       },
       State({"#001:4000"}, kArrows, "/charts/h.txt", false)},
      {"a snapshot of restored work",
       [](std::string& out) {
         // This is the second snapshot in the journal, after the empty one. A snapshot may stand
         // in the middle and replaces the whole state, the save file and the unsaved mark
         // included.
         AppendSnapshotRecord(out, State({"#001:4000"}, kArrows, "/charts/f.txt", true));
       },
       State({"#001:4000"}, kArrows, "/charts/f.txt", true)},
      {"an import: the simfile after the open, kept through a change, a save and new",
       [](std::string& out) {
         // The simfile record has to follow the open, because an open forgets the simfile. Written
         // the other way round, the import would be lost at once.
         AppendOpenRecord(out, "/songs/Song.vlk", kOpened);
         AppendSimfileRecord(out, kSimfile);
         AppendCommitRecord(out, "#003:1000", Measure(4, 1));
         AppendSavedRecord(out, "/songs/Song.vlk");
         AppendNewRecord(out);
       },
       WithSimfile(State({}, Measure(1, 1), "/songs/Song.vlk", false))},
      {"a snapshot with the simfile",
       [](std::string& out) {
         AppendSnapshotRecord(out, WithSimfile(State({"#001:4000"}, kArrows, "/s/a.vlk", true)));
       },
       WithSimfile(State({"#001:4000"}, kArrows, "/s/a.vlk", true))},
      {"an import, then a chart file opened: the simfile is forgotten",
       [](std::string& out) {
         AppendOpenRecord(out, "/songs/Song.vlk", kOpened);
         AppendSimfileRecord(out, kSimfile);
         AppendOpenRecord(out, "/charts/c.vlk", kOpened);
       },
       State(kOpened.chart_lines, kOpened.measure, "/charts/c.vlk", false)},
      {"the song set in the editor, to every bit; the last one counts; one without the song "
       "list's part, as older journals hold it, reads too",
       [](std::string& out) {
         // The last two fields are left empty, as when no part of the song is chosen. The second
         // song record must replace this one as a whole, and the measure record between them must
         // not disturb it.
         AppendSongRecord(out, {"", 120, 0, {}, {}});
         AppendMeasureRecord(out, kArrows);
         AppendSongRecord(out, kSong);
       },
       WithSong(State({}, kArrows, "", true))},
      {"a snapshot with a song and no simfile, and one with both",
       [](std::string& out) {
         // The expected state is that of the second snapshot. The first one is checked by being
         // readable: if it counted as damage, the replay would stop there and the second would
         // never be reached.
         AppendSnapshotRecord(out, WithSong(State({"#001:4000"}, kArrows, "/s/a.vlk", true)));
         AppendSnapshotRecord(
             out, WithSimfile(WithSong(State({"#001:4000"}, kArrows, "/s/a.vlk", true))));
       },
       WithSimfile(WithSong(State({"#001:4000"}, kArrows, "/s/a.vlk", true)))},
      {"an open forgets the song; \"new\" keeps it; a snapshot without one forgets it",
       [](std::string& out) {
         // The open drops kSong. A different song is then set, so the song that survives the new
         // record can't be mistaken for the first one.
         AppendSongRecord(out, kSong);
         AppendOpenRecord(out, "/charts/c.txt", kOpened);
         AppendSongRecord(out, {"", 99, 1, {}, {}});
         AppendNewRecord(out);
       },
       WithSong(State({}, Measure(1, 1), "/charts/c.txt", false), {"", 99, 1, {}, {}})},
      {"an open forgets the simfile; a snapshot without one too",
       [](std::string& out) {
         // The simfile is set twice because the open has already dropped it once. Without the
         // second record, the snapshot would have nothing to forget.
         AppendSimfileRecord(out, kSimfile);
         AppendOpenRecord(out, "/charts/c.txt", kOpened);
         AppendSimfileRecord(out, kSimfile);
         AppendSnapshotRecord(out, State({}, kArrows, "", true));
       },
       State({}, kArrows, "", true)},
  };
  for (const ChangeCase& change : cases) {
    SCOPED_TRACE(change.name);
    const JournalReading reading = ReadJournal(Journal(change.records), "j");
    // States are compared through their text, so a field takes part in the comparison only if
    // StateText prints it. A field added to JournalState needs adding there too.
    EXPECT_EQ(StateText(reading.state), StateText(change.expected));
    EXPECT_FALSE(reading.torn);
    EXPECT_FALSE(reading.damaged);
  }
}

// A journal of several records and the state after each whole one.
struct History {
  // The vectors run in step: ends[i] is the offset just past record i and states[i] the state once
  // it is applied. Record i therefore starts at ends[i - 1], and record 0 right after the header.
  std::string bytes;
  std::vector<std::size_t> ends;  // where each record ends, the first snapshot's included
  std::vector<JournalState> states;
};

History SomeHistory() {
  History history;
  AppendJournalHeader(history.bytes);
  JournalState state;
  const std::vector<std::function<void(std::string&)>> records = {
      [](std::string& out) { AppendSnapshotRecord(out, JournalState{}); },
      [](std::string& out) { AppendMeasureRecord(out, kArrows); },
      [](std::string& out) { AppendCommitRecord(out, "#001:14000000", Measure(2, 1)); },
      [](std::string& out) { AppendSaveFileRecord(out, "/charts/g.txt"); },
      [](std::string& out) { AppendSongRecord(out, kSong); },
      [](std::string& out) {
        AppendMeasureRecord(out, Measure(2, 3, {{1, kUp}}));
      },
      [](std::string& out) { AppendCommitRecord(out, "#002:4000", Measure(3, 1)); },
  };
  for (const auto& record : records) {
    const std::size_t start = history.bytes.size();
    record(history.bytes);
    // Applies just the bytes added in this round, without the header, so the state grows one
    // record at a time. The expected states come from the replay code itself: tests built on them
    // check where a replay stops, while the meaning of each record is checked by the table of
    // cases above.
    ApplyJournalRecords(state, std::string_view(history.bytes).substr(start));
    history.ends.push_back(history.bytes.size());
    history.states.push_back(state);
  }
  return history;
}

TEST(JournalRecordTest, ARecordCutShortAtTheEndIsLeftOut) {
  const History history = SomeHistory();
  const std::size_t last_start = history.ends[history.ends.size() - 2];
  // Starts one byte into the last record: a cut exactly at last_start would leave a whole journal
  // with nothing torn. It ends one byte short of the full length, so at least one byte is always
  // missing.
  for (std::size_t cut = last_start + 1; cut < history.bytes.size(); ++cut) {
    SCOPED_TRACE(cut);
    const JournalReading reading = ReadJournal(history.bytes.substr(0, cut), "j");
    EXPECT_TRUE(reading.torn);
    EXPECT_FALSE(reading.damaged);
    EXPECT_EQ(StateText(reading.state), StateText(history.states[history.states.size() - 2]));
  }
  // Zeros after the last record: space the file system gave the file before its data arrived.
  const JournalReading padded = ReadJournal(history.bytes + std::string(4096, '\0'), "j");
  EXPECT_TRUE(padded.torn);
  EXPECT_FALSE(padded.damaged);
  EXPECT_EQ(StateText(padded.state), StateText(history.states.back()));
}

TEST(JournalRecordTest, ABadChecksumInTheMiddleStopsTheReplayThere) {
  const History history = SomeHistory();
  // Any byte of the third record's body or checksum changed.
  const std::size_t start = history.ends[1];
  // Skips the four bytes of the size, which have a test of their own. The third record has index
  // 2, so it runs from ends[1] to ends[2].
  for (std::size_t at = start + 4; at < history.ends[2]; ++at) {
    SCOPED_TRACE(at);
    std::string bytes = history.bytes;
    bytes[at] = static_cast<char>(bytes[at] ^ 0x10);
    const JournalReading reading = ReadJournal(bytes, "j");
    EXPECT_TRUE(reading.damaged);
    // The records after the damaged one are intact, but they build on a change that is lost, so
    // none of them may be applied.
    EXPECT_EQ(StateText(reading.state), StateText(history.states[1]));
  }
}

// A flipped bit in a record's size is damage wherever the record stands, the last one included:
// the size is written before the body, so a record cut short never has its whole body and a
// wrong size. Valid records after it must not be taken for an unfinished write.
TEST(JournalRecordTest, AFlippedBitInAnyRecordsSizeIsDamageNotAnUnfinishedWrite) {
  const History history = SomeHistory();
  std::string header;
  AppendJournalHeader(header);
  for (std::size_t record = 0; record < history.ends.size(); ++record) {
    const std::size_t start = record == 0 ? header.size() : history.ends[record - 1];
    // The first record has no state before it, so damage there must give the empty state.
    const std::string before = StateText(record == 0 ? JournalState{} : history.states[record - 1]);
    for (int bit = 0; bit < 32; ++bit) {
      SCOPED_TRACE(::testing::Message() << "record " << record << ", bit " << bit);
      std::string bytes = history.bytes;
      // Walks through all 32 bits of the size, eight to a byte. Bit 13, for example, is in the
      // second byte of the record, with the mask 1 << 5. A high bit gives a size that runs past
      // the end of the file, which looks much like a write cut short and must still be told apart
      // from one.
      const std::size_t at = start + static_cast<std::size_t>(bit / 8);
      bytes[at] = static_cast<char>(bytes[at] ^ (1 << (bit % 8)));
      const JournalReading reading = ReadJournal(bytes, "j");
      EXPECT_TRUE(reading.damaged);
      EXPECT_FALSE(reading.torn);
      EXPECT_EQ(StateText(reading.state), before);
    }
  }
}

// Whatever follows the last record that is neither zeros nor the beginning of a record is
// damage: the state is the whole journal's, and the file is kept rather than trusted.
TEST(JournalRecordTest, GarbageAfterTheLastRecordIsDamage) {
  const History history = SomeHistory();
  std::string random(1 << 20, '\0');
  std::uint32_t seed = 12345;
  for (char& c : random) {
    // A linear congruential generator that relies on unsigned wraparound at 2^32. The fixed seed
    // gives the same noise in each run, and the top byte is taken because the low bits of such a
    // generator repeat after short periods.
    seed = seed * 1664525u + 1013904223u;
    c = static_cast<char>(seed >> 24);
  }
  std::string last_record_again = history.bytes.substr(history.ends[history.ends.size() - 2]);
  // The tails with zero bytes pass their length explicitly, since a string built from the bare
  // literal would end at the first zero. In the fifth, the leading bytes claim a size of 65535,
  // more than what follows; the valid record behind them must not make it pass for an unfinished
  // write.
  const std::vector<std::pair<const char*, std::string>> tails = {
      {"a chart file", "#001:4000\r\n#002:2000\r\n"},
      {"a megabyte of noise", random},
      {"0xFF bytes", std::string(100, '\xFF')},
      {"a size of 2^31 and text", std::string("\0\0\0\x80", 4) + "some words of text"},
      {"a size past the end, then a whole record",
       std::string("\xFF\xFF\0\0\x06", 5) + last_record_again},
      {"a record's size and kind, then one byte no record holds",
       std::string("\x1d\0\0\0\x06\x42", 6)},
  };
  for (const auto& [name, tail] : tails) {
    SCOPED_TRACE(name);
    const JournalReading reading = ReadJournal(history.bytes + tail, "j");
    EXPECT_TRUE(reading.damaged);
    EXPECT_FALSE(reading.torn);
    // The garbage comes after the last whole record, so no change is lost although the journal is
    // reported as damaged.
    EXPECT_EQ(StateText(reading.state), StateText(history.states.back()));
  }
}

// Whatever single byte is damaged, the replay gives the state after some whole records and says
// that something was left out.
TEST(JournalRecordTest, AnyDamagedByteGivesAnEarlierStateAndSaysSo) {
  const History history = SomeHistory();
  std::vector<std::string> known;
  for (const JournalState& state : history.states) known.push_back(StateText(state));
  std::string header;
  AppendJournalHeader(header);
  // Starts after the header, because a journal with a damaged header may be refused with an
  // exception instead of giving a reading.
  for (std::size_t at = header.size(); at < history.bytes.size(); ++at) {
    // Flips the lowest bit, the highest bit and all eight. Each mask is nonzero, so the byte
    // really does change.
    for (const unsigned char flip : {0x01, 0x80, 0xFF}) {
      SCOPED_TRACE(::testing::Message() << at << " ^ " << int{flip});
      std::string bytes = history.bytes;
      bytes[at] = static_cast<char>(bytes[at] ^ flip);
      const JournalReading reading = ReadJournal(bytes, "j");
      // Either flag will do here. Which one is right for a given place is settled by the narrower
      // tests above; this one rules out silent loss and a state that never existed.
      EXPECT_TRUE(reading.damaged || reading.torn);
      const std::string text = StateText(reading.state);
      EXPECT_TRUE(text == StateText(JournalState{}) ||
                  std::find(known.begin(), known.end(), text) != known.end())
          << text;
    }
  }
}

// A record with a good checksum but a meaning no editor writes is damage too.
TEST(JournalRecordTest, ARecordThatMeansNothingIsDamage) {
  // Each callback appends one well-formed record, checksum included, whose content the replay must
  // reject. The append functions don't refuse such values, which is what makes the cases possible.
  const std::vector<std::pair<const char*, std::function<void(std::string&)>>> cases = {
      {"a line that is not a chart line",
       [](std::string& out) { AppendCommitRecord(out, "#001:4000\r\n", Measure(2, 1)); }},
      {"more lines kept than there are",
       [](std::string& out) { AppendUndoRecord(out, 1, Measure(1, 1)); }},
      {"a cursor row outside the measure",
       [](std::string& out) { AppendMeasureRecord(out, Measure(1, 17)); }},
      {"measure 0", [](std::string& out) { AppendMeasureRecord(out, Measure(0, 1)); }},
      {"a change past the end of the lines",
       [](std::string& out) { AppendChangeRecord(out, {1, 0, {}}, nullptr, true); }},
      {"a change that erases more lines than there are",
       [](std::string& out) { AppendChangeRecord(out, {0, 1, {}}, nullptr, true); }},
      {"a change with a line that is not a chart line",
       [](std::string& out) {
         // Three digits after the colon, where the lines accepted elsewhere in these tests have
         // four or eight.
         const ChartLines bad = {"#001:400"};
         AppendChangeRecord(out, {0, 0, bad}, nullptr, true);
       }},
      {"a simfile without a path",
       [](std::string& out) { AppendSimfileRecord(out, JournalSimfile{}); }},
      {"a song with no BPM", [](std::string& out) { AppendSongRecord(out, {"", 0, 0, {}, {}}); }},
      {"a song whose offset is no number",
       [](std::string& out) { AppendSongRecord(out, {"", 120, std::nan(""), {}, {}}); }},
      {"a song list's part that starts before the music",
       [](std::string& out) { AppendSongRecord(out, {"", 120, 0, -0.5, 12}); }},
      {"a song list's part that lasts nothing",
       [](std::string& out) { AppendSongRecord(out, {"", 120, 0, 0, 0}); }},
      {"three arrows beyond a hex digit",
       [](std::string& out) {
         // A hex digit holds 0 to 15, so a mask of 16 is the first that can't be written as one.
         AppendMeasureRecord(out, Measure(1, 1, {{2, 16}}));
       }},
  };
  for (const auto& [name, records] : cases) {
    SCOPED_TRACE(name);
    // The record under test stands between arrows and a new record. If the replay skipped it and
    // went on, the new record would clear the arrows and the unsaved mark. Finding both still
    // there shows that the replay stopped at the bad record and took nothing from it.
    const JournalReading reading = ReadJournal(Journal([&](std::string& out) {
                                                 AppendMeasureRecord(out, kArrows);
                                                 records(out);
                                                 AppendNewRecord(out);
                                               }),
                                               "j");
    EXPECT_TRUE(reading.damaged);
    EXPECT_EQ(StateText(reading.state), StateText(State({}, kArrows, "", true)));
  }
}

// Version 3 added the simfile; a journal of version 2, whose snapshots end at the measure, is
// read as before.
TEST(JournalRecordTest, AJournalOfVersionTwoIsStillRead) {
  std::string former = testing::JournalHeaderOfVersion(2);
  AppendSnapshotRecord(former, State({"#001:4000"}, kArrows, "/charts/f.txt", true));
  // Position 1 is just past the single line, which is allowed, and nothing is erased or inserted.
  // The record's visible effect is the unsaved mark going from true to false. The same position on
  // an empty chart is damage, as the cases above show.
  AppendChangeRecord(former, {1, 0, {}}, &kArrows, false);
  const JournalReading reading = ReadJournal(former, "j");
  EXPECT_EQ(StateText(reading.state),
            StateText(State({"#001:4000"}, kArrows, "/charts/f.txt", false)));
  EXPECT_FALSE(reading.damaged);
}

// Version 2 added the change record; a journal an editor of version 1 left is read as before.
TEST(JournalRecordTest, AJournalOfTheFormerVersionIsStillRead) {
  // Uses a snapshot and a commit and no change record, since that kind did not exist in version 1.
  // The snapshot must also be recognised as whole under the old header.
  std::string former = testing::JournalHeaderOfVersion(1);
  AppendSnapshotRecord(former, JournalState{});
  AppendCommitRecord(former, "#001:4000", kArrows);
  const JournalReading reading = ReadJournal(former, "j");
  EXPECT_EQ(StateText(reading.state), StateText(State({"#001:4000"}, kArrows, "", true)));
  EXPECT_FALSE(reading.damaged);
  EXPECT_TRUE(StartsWithWholeSnapshot(former));
}

TEST(JournalRecordTest, AJournalOfANewerFormatIsRefusedWithAMessage) {
  std::string ours;
  AppendJournalHeader(ours);
  // Checks first that the helper builds the same header as the journal code for the current
  // version. Otherwise the header below might be refused for being malformed, not for being newer.
  // ASSERT ends the test here, as the rest would prove nothing.
  ASSERT_EQ(ours, testing::JournalHeaderOfVersion(kJournalVersion));

  std::string newer = testing::JournalHeaderOfVersion(kJournalVersion + 1);
  AppendSnapshotRecord(newer, JournalState{});
  // Catches the exception by hand because its text is compared too. The message must name the path
  // passed to ReadJournal and the format number found in the file, not the one this code writes.
  try {
    ReadJournal(newer, "/state/quillforge/journal-x.journal");
    ADD_FAILURE() << "a newer journal was read";
  } catch (const JournalError& error) {
    EXPECT_EQ(
        std::string(error.what()),
        "復元用の記録 /state/quillforge/journal-x.journal は新しい版の Quillforge (記録の形式 " +
            std::to_string(kJournalVersion + 1) + ") で書かれているので読めません");
  }
  // The snapshot behind the newer header is complete, yet the answer is false, and it comes
  // without an exception.
  EXPECT_FALSE(StartsWithWholeSnapshot(newer));
}

TEST(JournalRecordTest, BytesThatAreNoJournalAreRefusedAndAnUnfinishedStartIsEmpty) {
  // Chart text, a header with version 0 and plain letters: none of these is the beginning of a
  // valid header, so they are refused. The inputs below are such beginnings, or bytes that were
  // never filled in, and are read as an empty journal.
  for (const std::string& foreign : {std::string("#001:4000\r\n#002:0000\r\n"),
                                     testing::JournalHeaderOfVersion(0), std::string(40, 'x')}) {
    EXPECT_THROW(ReadJournal(foreign, "j"), JournalError);
  }
  std::string header;
  AppendJournalHeader(header);
  // Killed while the journal was being created: nothing had changed yet.
  for (const std::string& unfinished :
       {std::string(), header.substr(0, 5), header, std::string(4096, '\0')}) {
    const JournalReading reading = ReadJournal(unfinished, "j");
    EXPECT_FALSE(reading.damaged);
    EXPECT_FALSE(reading.state.HoldsUnsavedWork());
  }
}

TEST(JournalRecordTest, AWholeSnapshotIsRecognisedOnlyWhenComplete) {
  std::string bytes;
  AppendJournalHeader(bytes);
  AppendSnapshotRecord(bytes, State({"#001:4000"}, kArrows, "/f", true));
  EXPECT_TRUE(StartsWithWholeSnapshot(bytes));
  // One missing byte is enough for a no, so a caller can't take a half-written snapshot for a
  // complete one.
  EXPECT_FALSE(StartsWithWholeSnapshot(bytes.substr(0, bytes.size() - 1)));

  // The record after the header is whole but of another kind. A journal has to begin with the
  // snapshot, because the later records hold changes and not a full state.
  std::string without_snapshot;
  AppendJournalHeader(without_snapshot);
  AppendMeasureRecord(without_snapshot, kArrows);
  EXPECT_FALSE(StartsWithWholeSnapshot(without_snapshot));
}

}  // namespace
}  // namespace quillforge
