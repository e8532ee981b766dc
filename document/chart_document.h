// One chart's life, shared by the window and the command line: every change to it, undo and
// redo, the measure on show, the file it came from or went to, opening, saving and exporting
// it, and the journal that keeps unsaved work safe.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "document/chart_export.h"
#include "document/chart_import.h"
#include "document/edit_history.h"
#include "document/lines_hash.h"
#include "formats/simfile_format.h"
#include "formats/song_settings.h"
#include "model/chart.h"
#include "model/chart_edit.h"
#include "model/line_index.h"
#include "model/save_services.h"
#include "storage/chart_journal.h"

namespace quillforge {

// The simfile a chart came from: where an export writes it back, into the same chart.
struct ExportTarget {
  std::string path;  // full path
  SimfileFormat format = SimfileFormat::kSm;
  // Its index among every chart of the file, as the reader lists them.
  std::size_t chart = 0;
  // The chart's difficulty as written in the file, and as the games read it where they do.
  std::string difficulty_name;
  std::optional<Difficulty> difficulty;
  // The chart file the import proposed beside it.
  std::string chart_file;
};

class ChartDocument {
 public:
  // The chart as it stands counts as made new: it is clean.
  explicit ChartDocument(Chart& chart);

  const Chart& chart() const { return chart_; }
  // The file last opened or saved, as the file system names it; empty before either.
  const std::string& file_path() const { return file_path_; }

  // The measure on show: the measure in progress, or a committed measure (one numbered below
  // it) decoded from its last line, empty when its number has none.
  const MeasureBuffer& shown_measure() const { return shown_ ? *shown_ : chart_.measure; }
  bool ShowsCommittedMeasure() const { return shown_.has_value(); }
  // Whether the chart (its lines, the measure in progress's steps and number; not the cursor)
  // differs from what was last saved, opened or made new, however it got there.
  bool unsaved() const;
  const EditHistory& history() const { return history_; }

  // Whether replacing the chart would lose anything: a committed line, or an arrow in the
  // measure in progress.
  bool HoldsWork() const;

  // Does what a key asked for (see CommandForKey).
  void Perform(EditorCommand command);
  // Applies a change, records it in the journal and keeps it for undo; what could be redone
  // is dropped. A Backspace that would take nothing back is no change and records nothing.
  void Apply(ChartEdit edit);
  // Undo shows the changed measure as it was before the change, redo as it was after; at the
  // start or the end of the history they do nothing.
  void Undo();
  void Redo();
  // Shows the measure of that number (1 up to the measure in progress's number); on a
  // committed measure the cursor starts on row 1, the measure in progress shows as it was left.
  void Show(std::int32_t measure_no);
  // Moves the cursor of the shown measure; not a change.
  void MoveCursor(int row);

  // Reads and checks the whole file first, then replaces the chart in one step. Throws
  // ChartFileError with the chart and the remembered file as they were.
  void Open(const std::string& path);
  // Replaces the chart with these lines, read as an open reads a file's (the last one the
  // measure in progress), and remembers `file`. One change: an undo brings back the chart and
  // the file it replaced. The chart is clean afterwards. Throws std::invalid_argument, changing
  // nothing, when the last line is not a chart line.
  void ReplaceChart(ChartLines lines, const std::string& file);
  // Takes over a chart imported from a simfile as an open takes over a file (ReplaceChart, so
  // one undo brings back what was there): the remembered file becomes the chart file beside the
  // simfile (never the simfile itself) and the simfile becomes the export target.
  void TakeImport(const SimfileForImport& source, std::size_t choice, ChartLines lines);
  // The simfile the chart came from, while the chart file is the one the import proposed;
  // nothing after an open of a chart file or an undo of the import.
  std::optional<ExportTarget> export_target() const;
  // Appends the measure in progress (a change of its own), asks for the file and replaces it
  // safely. Throws FileCreateError or StreamWriteError; the appended line stays either way.
  void Save(SaveFileDialog& dialog);
  // Empties the chart; the remembered file stays, as the save dialog's proposal.
  void New();
  // Exports the chart as the save would write it, the measure in progress as its last line,
  // without changing the chart (see ExportChartLines for what is written and thrown).
  void Export(const std::string& path, SimfileFormat format, const SongSettings& song) const;
  // What that export would write and what the user is told first (see PlanExport); nothing is
  // written until WriteExport. A line numbered beyond the limit (ChartTooLongError) is named
  // in the chart's file, absolute, while the chart is that file's (nothing changed since it was
  // opened or saved), else as the chart's own line.
  ExportPlan PlanExport(const std::string& path, SimfileFormat format, const SongSettings& song,
                        const std::optional<SourceChart>& source = std::nullopt) const;

  // The credits picture in place of the grid; not part of the chart.
  void ToggleCredits() { chart_.measure.about_mode = !chart_.measure.about_mode; }

  // From now on every change goes to this journal, which the document keeps until it ends.
  // Without one nothing is recorded.
  void AttachJournal(std::unique_ptr<ChartJournal> journal);
  ChartJournal* journal() { return journal_.get(); }
  // What a journal started now would hold: the chart, the remembered file and whether it is
  // unsaved.
  JournalState CurrentState() const;
  // Takes over restored work: chart lines, measure in progress with its number and cursor row,
  // and the remembered file. The credits mode stays. It stays unsaved work; the history starts
  // afresh.
  void Restore(const JournalState& state);
  // The journal's failure message, once, the first time it is asked for after the failure.
  std::optional<std::string> TakeJournalFailure();

 private:
  // Each change forwards (apply, redo) and backwards (undo); both record what they did.
  void Forward(ChartEdit& edit);
  void Backward(ChartEdit& edit);
  void Forward(MeasureEdit& edit);
  void Backward(MeasureEdit& edit);
  void Forward(CommitEdit& edit);
  void Backward(CommitEdit& edit);
  void Forward(TakeBackEdit& edit);
  void Backward(TakeBackEdit& edit);
  void Forward(AppendLineEdit& edit);
  void Backward(AppendLineEdit& edit);
  void Swap(ReplaceEdit& edit);
  // Puts the measure in progress's cursor on that row; whether it moved.
  bool PutCursorBack(int row);
  // A committed measure's first change notes whether its line exists and keeps its bytes
  // where encoding them again would not give them back.
  void Prepare(MeasureEdit& edit);
  // A line pushed onto the chart's lines, and the last line taken off them; the index and the
  // hash follow.
  void LinePushed();
  std::string PopLine();
  // Puts this line in place of the measure's last line, or inserts it where none is.
  void ReviseLine(std::int32_t measure_no, std::string line, bool insert);
  void RemoveLine(std::int32_t measure_no);
  // What the chart holds now counts as saved.
  void MarkSaved();
  void RecordChange(const LineSplice& lines, bool measure_changed);
  void RecordWholeChart();
  void ShowAfterStep(const ChartEdit& edit, bool undone);

  // What unsaved() compares: the chart's lines by their hash, the measure in progress as it is.
  struct Content {
    std::uint64_t lines_hash = 0;
    std::int32_t measure_no = 1;
    std::array<StepMask, kRowsPerMeasure> steps{};
    bool operator==(const Content&) const = default;
  };
  Content CurrentContent() const;

  Chart& chart_;
  std::string file_path_;
  std::optional<ExportTarget> export_target_;
  std::unique_ptr<ChartJournal> journal_;
  EditHistory history_;
  LineIndex index_;
  LinesHash lines_hash_;
  // The content at the last save, open or "new"; nothing while that is unknown (restored work).
  std::optional<Content> saved_;
  std::optional<MeasureBuffer> shown_;
};

}  // namespace quillforge
