// Feeds arbitrary bytes to the import as .sm, .ssc or .dwi (the first byte picks which): the
// reader refuses them with a message, or each of the first dance-single charts converts, and its
// conversion exported to the same format imports back to itself without a loss.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "formats/simfile_import.h"
#include "formats/simfile_writer.h"
#include "formats/song_measures.h"
#include "formats/tag_reader.h"
#include "fuzz/simfile_input.h"

namespace {

using namespace quillforge;

constexpr std::size_t kChartsTried = 3;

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
    if (imported.lines.empty()) continue;
    const std::string exported =
        SimfileText(format, SongSettings{}, SongMeasuresFromChartLines(imported.lines));
    const SimfileListing again = ListSingleCharts(exported, format, "again");
    const ImportedChart back = ImportChart(exported, again, 0, "again");
    if (back.lines != imported.lines || !back.losses.None()) std::abort();
  }
  return 0;
}
