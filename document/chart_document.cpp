// Opening, saving and exporting the chart through the chart file's reader and writer.
#include "document/chart_document.h"

#include <algorithm>

#include "document/chart_export.h"
#include "storage/atomic_file_writer.h"
#include "storage/chart_file_reader.h"

namespace quillforge {
namespace {

// Remembers the confirmed file on the way through the dialog.
class RememberingDialog : public SaveFileDialog {
 public:
  RememberingDialog(SaveFileDialog& dialog, std::string& remembered)
      : dialog_(dialog), remembered_(remembered) {}
  std::optional<std::string> Execute() override {
    std::optional<std::string> path = dialog_.Execute();
    if (path) remembered_ = *path;
    return path;
  }

 private:
  SaveFileDialog& dialog_;
  std::string& remembered_;
};

}  // namespace

bool ChartDocument::HoldsWork() const {
  const auto& steps = chart_.measure.steps;
  return !chart_.chart_lines.empty() ||
         std::any_of(steps.begin(), steps.end(), [](StepMask mask) { return mask != kNoArrow; });
}

void ChartDocument::Open(const std::string& path) {
  chart_.LoadChart(ReadChartFile(path));
  file_path_ = path;
}

void ChartDocument::Save(SaveFileDialog& dialog) {
  AtomicFileWriter writer;
  RememberingDialog remembering(dialog, file_path_);
  chart_.SaveChart(remembering, writer);
}

void ChartDocument::New() {
  chart_.ResetChart();
}

void ChartDocument::Export(const std::string& path, SimfileFormat format,
                           const SongSettings& song) const {
  ExportSongMeasures(
      SongMeasuresFromChartLines(chart_.chart_lines, FormatMeasureLine(chart_.measure)), path,
      format, song);
}

}  // namespace quillforge
