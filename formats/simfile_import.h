// Bringing a dance-single chart of a .sm, .ssc or .dwi file in as chart lines, and what of it
// the editor's chart could not keep exactly.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "formats/simfile_contents.h"
#include "formats/simfile_format.h"
#include "formats/simfile_notes.h"
#include "model/measure_line.h"

namespace quillforge {

// What the conversion did not keep exactly. Holds and rolls become a step at their head and
// their ends are dropped; other note kinds are dropped; notes off the 16-row grid move to the
// nearest sixteenth row.
struct ImportLosses {
  std::int64_t holds = 0;          // hold and roll heads now plain steps
  // Mines, lifts, fakes, keysounds, unknown notes, lone ends, and the keysound indexes of notes
  // kept (once a note).
  std::int64_t dropped = 0;
  std::int64_t moved = 0;          // notes moved onto the grid
  std::int64_t lone_ends = 0;      // hold ends without their hold (counted in dropped too)
  std::int64_t unended_holds = 0;  // holds without their end (counted in holds too)
  // The chart line numbers where something was not kept exactly, the first few in order.
  std::vector<std::int32_t> first_lines;

  bool None() const { return holds == 0 && dropped == 0 && moved == 0; }
  bool operator==(const ImportLosses&) const = default;
};
inline constexpr std::size_t kLossLinesShown = 5;

struct ImportedChart {
  // One line per measure: the song's measure M is line M + 1, each in the fewest digits.
  ChartLines lines;
  ImportLosses losses;
};

// The conversion. A note moved past the last row of a measure lands on row 1 of the next, which
// is added when the chart ends there.
ImportedChart ConvertNotes(const SimfileNotes& notes);

// A dance-single chart the file offers, as the chart list shows it.
struct ChartChoice {
  std::size_t chart = 0;    // index into contents.charts
  std::string difficulty;   // as written
  std::string meter;        // as written
  std::string description;  // the description or author where the chart has one
};

// The file's song and charts, and the dance-single charts among them in file order. Throws
// SimfileError naming path (and the line where there is one) for a file the reader refuses and
// for a file without a dance-single chart.
struct SimfileListing {
  SimfileFormat format = SimfileFormat::kSm;
  SimfileContents contents;
  std::vector<ChartChoice> choices;
};
SimfileListing ListSingleCharts(std::string_view text, SimfileFormat format,
                                const std::string& path);

// Picks the chart: by difficulty (any name the games read; several of it is an error), or by
// number in the list from 1, or the only one. Gives the index into choices, or the message for
// the user (which lists the charts when the choice is not clear).
struct ChartPick {
  std::optional<std::string> difficulty;
  std::optional<int> number;
};
std::variant<std::size_t, std::string> PickChart(const SimfileListing& listing,
                                                 const ChartPick& pick);

// The list as the command line prints it: "1: Hard 9 author", one a line.
std::string ChoiceListText(const SimfileListing& listing);

// Decodes the chosen chart's notes (the only chart decoded) and converts them. Throws
// SimfileError naming path and the line; a chart of more measures than an export can write is
// refused too.
ImportedChart ImportChart(std::string_view text, const SimfileListing& listing, std::size_t choice,
                          const std::string& path);

}  // namespace quillforge
