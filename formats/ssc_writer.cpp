// The .ssc layout: the version tag, the .sm song tags, and each chart in its #NOTEDATA block.
#include "formats/format_writers.h"
#include "formats/simfile_writer.h"

namespace quillforge::format_writers {

// Puts VERSION ahead of the list SmHeaderTags builds, so a change to the .sm song tags reaches
// .ssc too. AppendSscChart then adds one chart to the end of the caller's string, from NOTEDATA
// through to its notes.
std::vector<HeaderTag> SscHeaderTags(const SongSettings& song) {
  std::vector<HeaderTag> tags{{"VERSION", "0.83"}};
  for (HeaderTag& tag : SmHeaderTags(song)) tags.push_back(std::move(tag));
  return tags;
}

void AppendSscChart(std::string& out, const SongSettings& song,
                    const std::vector<SongMeasure>& measures, std::string_view line_end) {
  AppendTag(out, "NOTEDATA", "", line_end);
  AppendTag(out, "CHARTNAME", "", line_end);
  AppendTag(out, "STEPSTYPE", "dance-single", line_end);
  AppendTag(out, "DESCRIPTION", "", line_end);
  AppendTag(out, "CHARTSTYLE", "", line_end);
  AppendTag(out, "DIFFICULTY", DifficultyNameIn(SimfileFormat::kSsc, song.difficulty), line_end);
  AppendTag(out, "METER", std::to_string(song.meter), line_end);
  AppendTag(out, "RADARVALUES", ZeroRadarValues(), line_end);
  AppendTag(out, "CREDIT", "", line_end);
  // Written by hand rather than through AppendTag, since the rows go straight into the output
  // between ":" and ";". Without that ";", ReadTags would refuse the file at the next line opening
  // with "#".
  out += "#NOTES:";
  out += line_end;
  AppendNoteRows(out, measures, line_end);
  out += ';';
}

}  // namespace quillforge::format_writers
