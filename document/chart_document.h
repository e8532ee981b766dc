// One chart's life on disk, shared by the window and the command line: the file it came from
// or went to, opening, saving and exporting it, and the journal that keeps unsaved work safe.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "document/chart_import.h"
#include "formats/simfile_format.h"
#include "formats/song_settings.h"
#include "model/chart.h"
#include "model/save_services.h"
#include "storage/chart_journal.h"

namespace quillforge {

// The simfile a chart came from: where an export writes it back, into the same chart.
struct ExportTarget {
  std::string path;  // full path
  SimfileFormat format = SimfileFormat::kSm;
  std::size_t chart = 0;  // its index among every chart of the file, as the reader lists them
  std::optional<Difficulty> difficulty;  // the chart's, where its name is one the games read
};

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
  // Takes over a chart imported from a simfile as an open takes over a file: the lines go in as
  // LoadChart puts them, the remembered file becomes the chart file beside the simfile (never the
  // simfile itself) and the simfile becomes the export target. Throws std::invalid_argument
  // with the chart as it was when a line is not a chart line.
  void TakeImport(const SimfileForImport& source, std::size_t choice, ChartLines lines);
  // The simfile the chart came from; nothing after an open of a chart file.
  const std::optional<ExportTarget>& export_target() const { return export_target_; }
  // Appends the measure in progress, asks for the file and replaces it safely. Throws
  // FileCreateError or StreamWriteError; the appended line stays either way.
  void Save(SaveFileDialog& dialog);
  // Empties the chart; the remembered file stays, as the save dialog's proposal.
  void New();
  // Exports the chart as the save would write it, the measure in progress as its last line,
  // without changing the chart (see ExportChartLines for what is written and thrown).
  void Export(const std::string& path, SimfileFormat format, const SongSettings& song) const;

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
  std::optional<ExportTarget> export_target_;
  std::unique_ptr<ChartJournal> journal_;
  std::size_t recorded_lines_ = 0;
  MeasureBuffer recorded_measure_;
};

}  // namespace quillforge
