// The three formats' rows.
#include "formats/format_table.h"

#include "formats/format_writers.h"

namespace quillforge {
namespace {

using namespace format_writers;

// The rows keep only spans over these arrays, so they must live as long as the table does; a
// temporary list inside a row would leave its span dangling.
constexpr std::array<std::string_view, 2> kNotesTags{"NOTES", "NOTES2"};  // NOTES2: keysounded
// All four count as charts, which keeps a #DOUBLE or #SOLO out of the song's tags. Only the one
// named by dance_single is read as a dance-single chart.
constexpr std::array<std::string_view, 4> kDwiChartTags{"SINGLE", "DOUBLE", "COUPLE", "SOLO"};

// RowOf uses the enum value as the index, so the rows stand in enum order. A new format needs its
// enum value, a larger kFormatCount and a row here; Required turns a forgotten field into a
// compile error. The fields must follow the order of their declaration in FormatRow, as designated
// initializers demand.
constexpr std::array<FormatRow, kFormatCount> kRows{{
    {
        .format = SimfileFormat::kSm,
        .extension = "sm",
        .escapes = true,
        .decimals = 6,
        .difficulty_names = {"Beginner", "Easy", "Medium", "Hard", "Challenge", "Edit"},
        .charts = ChartDelimiting::kNotesTag,
        .chart_tags = kNotesTags,
        .chart_opening_tag = "",
        .dance_single = "dance-single",
        .header_tags = &SmHeaderTags,
        .append_chart = &AppendSmChart,
        .chart_lead_in = "\n//---------------dance-single - ----------------\n",
    },
    {
        .format = SimfileFormat::kSsc,
        .extension = "ssc",
        .escapes = true,
        .decimals = 6,
        .difficulty_names = {"Beginner", "Easy", "Medium", "Hard", "Challenge", "Edit"},
        .charts = ChartDelimiting::kNoteDataBlock,
        .chart_tags = kNotesTags,
        .chart_opening_tag = "NOTEDATA",
        .dance_single = "dance-single",
        .header_tags = &SscHeaderTags,
        .append_chart = &AppendSscChart,
        .chart_lead_in = "\n//---------------dance-single - ----------------\n",
    },
    {
        // Older engines and every .dwi reader take a backslash literally.
        .format = SimfileFormat::kDwi,
        .extension = "dwi",
        .escapes = false,
        .decimals = 6,
        .difficulty_names = {"BEGINNER", "BASIC", "ANOTHER", "MANIAC", "SMANIAC", ""},
        .charts = ChartDelimiting::kStepsTypeTag,
        .chart_tags = kDwiChartTags,
        .chart_opening_tag = "",
        .dance_single = "SINGLE",
        .header_tags = &DwiHeaderTags,
        .append_chart = &AppendDwiChart,
        .chart_lead_in = "",
    },
}};

constexpr bool RowsInOrder() {
  for (std::size_t i = 0; i < kRows.size(); ++i) {
    // Swapping the first two rows would put kSsc where the value 0, kSm, is expected, and the
    // build would stop.
    if (kRows[i].format.value != static_cast<SimfileFormat>(i)) return false;
  }
  return true;
}
static_assert(RowsInOrder(), "one row per format, in the order of SimfileFormat");

}  // namespace

const FormatRow& RowOf(SimfileFormat format) {
  // No search is needed, because the assertion above ties each index to its format. The row is
  // static, so callers may keep the reference.
  return kRows[static_cast<std::size_t>(format)];
}

const std::array<FormatRow, kFormatCount>& FormatRows() {
  return kRows;
}

}  // namespace quillforge
