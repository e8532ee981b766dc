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

namespace {

using namespace quillforge;

constexpr std::size_t kChartsTried = 3;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const SimfileFormat format = data[0] % 3 == 0   ? SimfileFormat::kSm
                               : data[0] % 3 == 1 ? SimfileFormat::kSsc
                                                  : SimfileFormat::kDwi;
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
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
