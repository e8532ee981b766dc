// Opening the chart through the document, its song through the preview's reading of it.
#include "cli/overview_input.h"

#include "cli/preview_command.h"
#include "document/chart_document.h"
#include "document/chart_song.h"
#include "formats/tag_reader.h"

namespace quillforge {

OverviewInput ReadOverviewInput(const std::string& chart_path) {
  ChartDocument document;
  document.Open(chart_path);
  OverviewInput input{document.chart(), std::nullopt, std::nullopt};
  try {
    input.timing = TimingOf(SongOfChart(chart_path, input.chart)).timing;
  } catch (const SimfileError& error) {
    input.song_fault = error.what();
  }
  return input;
}

}  // namespace quillforge
