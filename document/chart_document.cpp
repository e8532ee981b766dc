// Opening, saving and exporting the chart through the chart file's reader and writer, and recording
// each change in the journal.
#include "document/chart_document.h"

#include "document/chart_export.h"
#include "storage/atomic_file_writer.h"
#include "storage/chart_file_reader.h"
#include "storage/file_paths.h"

namespace quillforge {
namespace {

bool SameMeasure(const MeasureBuffer& a, const MeasureBuffer& b) {
  return a.steps == b.steps && a.measure_no == b.measure_no && a.cursor_row == b.cursor_row;
}

// Records the line the save appends before the dialog opens, and remembers and records the
// confirmed file on the way back.
class RecordingDialog : public SaveFileDialog {
 public:
  RecordingDialog(SaveFileDialog& dialog, ChartDocument& document, std::string& remembered)
      : dialog_(dialog), document_(document), remembered_(remembered) {}
  std::optional<std::string> Execute() override {
    document_.RecordEdit();
    std::optional<std::string> path = dialog_.Execute();
    if (path) {
      remembered_ = *path;
      confirmed_ = true;
      if (ChartJournal* journal = document_.journal()) journal->RecordSaveFile(AbsolutePath(*path));
    }
    return path;
  }
  bool confirmed() const { return confirmed_; }

 private:
  SaveFileDialog& dialog_;
  ChartDocument& document_;
  std::string& remembered_;
  bool confirmed_ = false;
};

}  // namespace

bool ChartDocument::HoldsWork() const {
  return quillforge::HoldsWork(chart_);
}

void ChartDocument::Open(const std::string& path) {
  chart_.LoadChart(ReadChartFile(path));
  file_path_ = path;
  if (journal_) journal_->RecordOpen(AbsolutePath(path), chart_);
  NoteRecorded();
}

void ChartDocument::Save(SaveFileDialog& dialog) {
  AtomicFileWriter writer;
  RecordingDialog recording(dialog, *this, file_path_);
  chart_.SaveChart(recording, writer);
  // Only a write that succeeded gets here with a confirmed file.
  if (journal_ && recording.confirmed()) journal_->RecordSaved(AbsolutePath(file_path_));
}

void ChartDocument::New() {
  chart_.ResetChart();
  if (journal_) journal_->RecordNew();
  NoteRecorded();
}

void ChartDocument::AttachJournal(std::unique_ptr<ChartJournal> journal) {
  journal_ = std::move(journal);
  NoteRecorded();
}

JournalState ChartDocument::CurrentState() const {
  JournalState state;
  state.chart.chart_lines = chart_.chart_lines;
  state.chart.measure = chart_.measure;
  state.chart.measure.about_mode = false;
  state.save_file = file_path_.empty() ? std::string() : AbsolutePath(file_path_);
  return state;
}

void ChartDocument::RecordEdit() {
  if (!journal_) return;
  const ChartLines& lines = chart_.chart_lines;
  const MeasureBuffer& measure = chart_.measure;
  // A key commits one line (Enter), takes lines back (Backspace), or changes the measure.
  if (lines.size() == recorded_lines_ + 1) {
    journal_->RecordCommit(lines.back(), measure);
  } else if (lines.size() < recorded_lines_) {
    journal_->RecordUndo(lines.size(), measure);
  } else if (lines.size() != recorded_lines_) {
    JournalState state = CurrentState();
    state.unsaved = true;
    journal_->RecordSnapshot(state);
  } else if (!SameMeasure(measure, recorded_measure_)) {
    journal_->RecordMeasure(measure);
  }
  NoteRecorded();
}

void ChartDocument::Restore(const JournalState& state) {
  const bool about_mode = chart_.measure.about_mode;
  chart_.chart_lines = state.chart.chart_lines;
  chart_.measure = state.chart.measure;
  chart_.measure.about_mode = about_mode;
  file_path_ = state.save_file;
  if (journal_) journal_->RecordSnapshot(state);
  NoteRecorded();
}

std::optional<std::string> ChartDocument::TakeJournalFailure() {
  return journal_ ? journal_->TakeFailure() : std::nullopt;
}

void ChartDocument::NoteRecorded() {
  recorded_lines_ = chart_.chart_lines.size();
  recorded_measure_ = chart_.measure;
}

void ChartDocument::Export(const std::string& path, SimfileFormat format,
                           const SongSettings& song) const {
  WriteExport(PlanExport(path, format, song));
}

ExportPlan ChartDocument::PlanExport(const std::string& path, SimfileFormat format,
                                     const SongSettings& song,
                                     const std::optional<SourceChart>& source) const {
  return quillforge::PlanExport(
      SongMeasuresFromChartLines(chart_.chart_lines, FormatMeasureLine(chart_.measure)), path,
      format, song, source);
}

}  // namespace quillforge
