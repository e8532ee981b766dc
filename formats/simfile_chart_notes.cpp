// Finds a chart's notes value by where the chart ends: its notes tag is its last tag.
#include "formats/simfile_chart_notes.h"

#include <algorithm>
#include <stdexcept>

namespace quillforge {

SimfileNotes DecodeChartNotes(std::string_view text, const SimfileContents& contents,
                              const SimfileChart& chart, SimfileFormat format,
                              const std::string& path) {
  // The chart readers copy chart.end from the tag that holds the notes, so for .ssc this finds the
  // closing tag and not #NOTEDATA.
  const auto tag = std::find_if(contents.tags.begin(), contents.tags.end(),
                                [&](const Tag& t) { return t.end == chart.end; });
  if (tag == contents.tags.end() || tag->values.empty()) {
    // A caller's mistake, not a fault of the file, so it is not a SimfileError.
    throw std::invalid_argument("DecodeChartNotes: the chart is not one of the contents");
  }
  const TagValue& value = tag->values.back();
  const auto before = text.substr(tag->begin, value.begin - tag->begin);
  const NotesSource source{
      path, tag->line + static_cast<int>(std::count(before.begin(), before.end(), '\n'))};
  return format == SimfileFormat::kDwi ? DecodeDwiSteps(value.text, source)
                                       : DecodeSmNotes(value.text, source);
}

}  // namespace quillforge
