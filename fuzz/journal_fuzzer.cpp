// Feeds arbitrary bytes to the journal reader: it refuses them with a message or gives a state
// that the editor could hold, and that a snapshot of it gives back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>

#include "storage/journal_record.h"

namespace {

// Holdable screens the state of a first reading; the entry point then writes that state as a
// header and one snapshot record and reads it again, which checks writer and reader against each
// other. A broken rule ends in an abort, which the fuzzer reports as a crash.
bool Holdable(const quillforge::JournalState& state) {
  const quillforge::MeasureBuffer& measure = state.chart.measure;
  if (measure.measure_no < 1 || measure.cursor_row < 1 || measure.cursor_row > 16) return false;
  for (const quillforge::StepMask mask : measure.steps) {
    // A mask is four bits: 0 is an empty row, 15 has all four set.
    if (mask < 0 || mask > 15) return false;
  }
  for (const std::string& line : state.chart.chart_lines) {
    if (!std::holds_alternative<quillforge::DecodedMeasureLine>(
            quillforge::DecodeMeasureLine(line))) {
      return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  quillforge::JournalReading reading;
  try {
    // Only this reading may be refused. The second one stands outside the try, so a JournalError
    // over a snapshot just written escapes and counts as a failure.
    reading = quillforge::ReadJournal(bytes, "fuzz.journal");
  } catch (const quillforge::JournalError&) {
    return 0;
  }
  if (!Holdable(reading.state)) std::abort();
  std::string snapshot;
  quillforge::AppendJournalHeader(snapshot);
  quillforge::AppendSnapshotRecord(snapshot, reading.state);
  const quillforge::JournalReading again = quillforge::ReadJournal(snapshot, "fuzz.journal");
  const quillforge::JournalState& a = reading.state;
  const quillforge::JournalState& b = again.state;
  // The first reading may be damaged or torn and still give a state to check; a fresh snapshot may
  // be neither.
  if (again.damaged || again.torn || a.chart.chart_lines != b.chart.chart_lines ||
      a.chart.measure.steps != b.chart.measure.steps ||
      a.chart.measure.measure_no != b.chart.measure.measure_no ||
      a.chart.measure.cursor_row != b.chart.measure.cursor_row || a.save_file != b.save_file ||
      a.simfile != b.simfile || a.song != b.song || a.unsaved != b.unsaved) {
    std::abort();
  }
  return 0;
}
