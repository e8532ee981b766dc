// One chart's life on disk, shared by the window and the command line: the file it came from
// or went to, opening, saving and exporting it, and the journal that keeps unsaved work safe.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "document/chart_export.h"
#include "formats/simfile_format.h"
#include "formats/song_settings.h"
#include "model/chart.h"
#include "model/save_services.h"
#include "storage/chart_journal.h"

namespace quillforge {

class ChartDocument {
 public:
  explicit ChartDocument(Chart& chart) : chart_(chart) {}

  Chart& chart() { return chart_; }
  const Chart& chart() const { return chart_; }
  // The file last opened or saved, as the file system names it; empty before either.
  const std::string& file_path() const { return file_path_; }

  // Whether replacing the chart would lose anything: a committed line, or an arrow in the
  // measure in progress.
  bool HoldsWork() const;

  // Reads and checks the whole file first, then replaces the chart in one step. Throws
  // ChartFileError with the chart and the remembered file as they were.
  void Open(const std::string& path);
  // Appends the measure in progress, asks for the file and replaces it safely. Throws
  // FileCreateError or StreamWriteError; the appended line stays either way.
  void Save(SaveFileDialog& dialog);
  // Empties the chart; the remembered file stays, as the save dialog's proposal.
  void New();
  // Exports the chart as the save would write it, the measure in progress as its last line,
  // without changing the chart (see ExportChartLines for what is written and thrown).
  void Export(const std::string& path, SimfileFormat format, const SongSettings& song) const;
  // What that export would write and what the user is told first (see PlanExport); nothing is
  // written until WriteExport.
  ExportPlan PlanExport(const std::string& path, SimfileFormat format, const SongSettings& song,
                        const std::optional<SourceChart>& source = std::nullopt) const;

  // From now on every change goes to this journal, which the document keeps until it ends.
  // Without one nothing is recorded.
  void AttachJournal(std::unique_ptr<ChartJournal> journal);
  ChartJournal* journal() { return journal_.get(); }
  // What a journal started now would hold: the chart and the remembered file, nothing unsaved.
  JournalState CurrentState() const;
  // Records what a key command did to the chart; the window calls it after every key.
  void RecordEdit();
  // Takes over restored work: chart lines, measure in progress with its number and cursor row,
  // and the remembered file. The credits mode stays. It stays unsaved work.
  void Restore(const JournalState& state);
  // The journal's failure message, once, the first time it is asked for after the failure.
  std::optional<std::string> TakeJournalFailure();

 private:
  // Notes the chart as recorded, so that the next RecordEdit sees only what changed after.
  void NoteRecorded();

  Chart& chart_;
  std::string file_path_;
  std::unique_ptr<ChartJournal> journal_;
  std::size_t recorded_lines_ = 0;
  MeasureBuffer recorded_measure_;
};

}  // namespace quillforge
