// A journal state as one readable text, so that tests compare whole states and show differences.
#pragma once

#include <sstream>
#include <string>

#include "storage/journal_record.h"

namespace quillforge::testing {

inline std::string MeasureText(const MeasureBuffer& measure) {
  std::ostringstream out;
  out << "measure " << measure.measure_no << " row " << measure.cursor_row << " steps ";
  for (const StepMask mask : measure.steps) out << step_chars[static_cast<std::size_t>(mask & 0xF)];
  return out.str();
}

// Lines, measure in progress, cursor row, save file, simfile, song and the unsaved mark.
inline std::string StateText(const JournalState& state) {
  std::ostringstream out;
  for (const std::string& line : state.chart.chart_lines) out << line << "\n";
  out << MeasureText(state.chart.measure) << "\n";
  out << "file [" << state.save_file << "]" << (state.unsaved ? " unsaved" : " clean");
  if (const auto& simfile = state.simfile) {
    out << "\nsimfile [" << simfile->path << "] format " << int{simfile->format} << " chart "
        << simfile->chart << " [" << simfile->difficulty_name << "] beside [" << simfile->chart_file
        << "]";
  }
  if (const auto& song = state.song) {
    out.precision(17);
    out << "\nsong [" << song->music << "] bpm " << song->bpm << " offset " << song->offset;
  }
  return out.str();
}

}  // namespace quillforge::testing
