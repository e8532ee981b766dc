// Feeds arbitrary bytes to the import as .sm, .ssc or .dwi (the first byte picks which): the
// reader refuses them with a message, or each of the first dance-single charts converts, and its
// conversion exported to the same format imports back to itself without a loss; a chart converted
// without a loss, exported back into its own file with the file's own song, changes no byte.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "formats/decimal_text.h"
#include "formats/simfile_import.h"
#include "formats/simfile_merge.h"
#include "formats/simfile_writer.h"
#include "formats/song_changes.h"
#include "formats/song_measures.h"
#include "formats/tag_reader.h"
#include "fuzz/simfile_input.h"

namespace {

using namespace quillforge;

constexpr std::size_t kChartsTried = 3;

void CheckExportedBackUnchanged(std::string_view text, const SimfileListing& listing,
                                std::size_t choice, const ChartLines& lines) {
  const SimfileContents& contents = listing.contents;
  const std::size_t index = listing.choices[choice].chart;
  const SimfileChart& chart = contents.charts[index];
  const std::optional<Difficulty> difficulty = DifficultyFromAnyName(chart.difficulty);
  const std::optional<int> meter = ParseWholeNumber(chart.meter);
  const FileSongValues played = SongValuesOf(contents, listing.format, &chart);
  // Only a chart whose song and difficulty the editor can state.
  if (!difficulty || !meter || DifficultyFault(listing.format, *difficulty)) return;
  for (const bool known : played.known) {
    if (!known) return;
  }
  SongSettings song = played.song;
  song.difficulty = *difficulty;
  song.meter = *meter;
  if (!ChangedSongFields(&played, listing.format, song).empty()) return;
  const std::string merged = MergedSimfileText(
      text, contents, listing.format, song, SongMeasuresFromChartLines(lines),
      PlanMerge(contents, listing.format, *difficulty, SourceChart{index, chart.difficulty}));
  if (merged != text) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::optional<SimfileInput> input = SimfileInputOf(data, size);
  if (!input) return 0;
  const auto [format, text] = *input;
  SimfileListing listing;
  try {
    listing = ListSingleCharts(text, format, "fuzz");
  } catch (const SimfileError&) {
    return 0;
  }
  if (listing.choices.empty()) std::abort();
  for (std::size_t choice = 0; choice < listing.choices.size() && choice < kChartsTried; ++choice) {
    ImportedChart imported;
    try {
      imported = ImportChart(text, listing, choice, "fuzz");
    } catch (const SimfileError&) {
      continue;
    }
    if (imported.losses.None()) {
      CheckExportedBackUnchanged(text, listing, choice, imported.lines);
    }
    if (imported.lines.empty()) continue;
    const std::string exported =
        SimfileText(format, SongSettings{}, SongMeasuresFromChartLines(imported.lines));
    const SimfileListing again = ListSingleCharts(exported, format, "again");
    const ImportedChart back = ImportChart(exported, again, 0, "again");
    if (back.lines != imported.lines || !back.losses.None()) std::abort();
  }
  return 0;
}
