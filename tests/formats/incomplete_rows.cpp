// Must not compile: each table row below leaves out one field. The test that compiles this
// file passes only when the compiler refuses every one of them.
#include "formats/format_table.h"
#include "formats/song_field_table.h"

namespace quillforge {

#ifdef QUILLFORGE_ROW_WITHOUT_CHECK
// A song field without its check.
constexpr SongFieldRow kNoCheck{
    .field = SongField::kTitle,
    .member = FieldMember{.text = &SongSettings::title},
    .tags = {"TITLE", "TITLE", "TITLE"},
    .label = kTitleLabel,
    .forms = {kTextForm, kTextForm, kTextForm},
    .when_missing = std::nullopt,
};
#endif

#ifdef QUILLFORGE_ROW_WITH_TAG_MISSING
// A song field whose tag is missing in the last format.
constexpr SongFieldRow kNoDwiTag{
    .field = SongField::kTitle,
    .member = FieldMember{.text = &SongSettings::title},
    .tags = {"TITLE", "TITLE"},
    .label = kTitleLabel,
    .check = [](const SongSettings&) { return std::optional<std::string>(); },
    .forms = {kTextForm, kTextForm, kTextForm},
    .when_missing = std::nullopt,
};
#endif

#ifdef QUILLFORGE_FORMAT_WITHOUT_DIFFICULTY
// A format whose difficulty names stop one short.
constexpr std::array<std::string_view, 1> kTags{"NOTES"};
const FormatRow kShort{
    .format = SimfileFormat::kSm,
    .extension = "sm",
    .escapes = true,
    .decimals = 6,
    .difficulty_names = {"Beginner", "Easy", "Medium", "Hard", "Challenge"},
    .charts = ChartDelimiting::kNotesTag,
    .chart_tags = kTags,
    .chart_opening_tag = "",
    .dance_single = "dance-single",
    .header_tags = nullptr,
    .append_chart = nullptr,
    .chart_lead_in = "",
};
#endif

}  // namespace quillforge
