// The shared writer: a new file from its format's row, and the song tags' values.
#include "formats/simfile_writer.h"

#include "formats/decimal_text.h"
#include "formats/format_writers.h"
#include "formats/song_field_table.h"

namespace quillforge {

using namespace format_writers;

// Builds simfile text from the table rows of formats and song fields, so no function here branches
// on the format itself. SimfileText joins the header tags, ChartLeadIn and ChartText in that order
// with CR LF, while the latter two take the line end from their caller and also serve for a chart
// on its own.
std::string_view SongTagName(SimfileFormat format, SongField field) {
  return RowOf(field).tags[static_cast<std::size_t>(format)].value;
}

std::string SongTagValue(SimfileFormat format, SongField field, const SongSettings& song) {
  const FieldMember& member = RowOf(field).member.value;
  // A null text member marks a numeric field, which is rounded for the format before it is
  // written.
  if (member.text != nullptr) return song.*member.text;
  return FormOf(format, field).write(RoundedAsWritten(format, field, song.*member.number));
}

std::string ChartText(SimfileFormat format, const SongSettings& song,
                      const std::vector<SongMeasure>& measures, std::string_view line_end) {
  std::string text;
  RowOf(format).append_chart.value(text, song, measures, line_end);
  return text;
}

std::string ChartLeadIn(SimfileFormat format, std::string_view line_end) {
  std::string text;
  for (const char c : RowOf(format).chart_lead_in.value) {
    if (c == '\n') {
      text += line_end;
    } else {
      text += c;
    }
  }
  return text;
}

std::string SimfileText(SimfileFormat format, const SongSettings& song,
                        const std::vector<SongMeasure>& measures) {
  std::string text;
  for (const auto& [name, value] : RowOf(format).header_tags.value(song)) {
    AppendTag(text, name, value, kCrLf);
  }
  text += ChartLeadIn(format, kCrLf);
  text += ChartText(format, song, measures, kCrLf);
  // The chart's text stops at its last ";", so the file's final line end is added here.
  text += kCrLf;
  return text;
}

}  // namespace quillforge
