// One chart's life, shared by the window and the command line: every change to it, undo and
// redo, the measure on show, the file it came from or went to, opening, saving and exporting
// it, and the journal that keeps unsaved work safe.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "document/chart_export.h"
#include "document/chart_import.h"
#include "document/chart_song.h"
#include "document/edit_history.h"
#include "document/export_flow.h"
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

  bool operator==(const ExportTarget&) const = default;
};

// What changed since the window last asked, so that it reacts in one place.
struct DocumentChanges {
  bool chart = false;  // the lines, the measure in progress, the measure on show or its cursor
  bool file = false;   // the remembered file, which the save dialog proposes
  bool song = false;
  bool export_target = false;
  bool unsaved = false;  // whether the chart is unsaved
  // The measures (by number) whose steps may show otherwise, so that a view of many measures
  // draws only those again; every_measure when any may (an open, "new", an undo of either).
  std::vector<std::int32_t> measures;
  bool every_measure = false;
  // For the error box: the song's simfile was refused when the song was read.
  std::vector<std::string> errors;
  // For the notice that takes no key: the journal stopped working.
  std::optional<std::string> journal_failure;
};

class ChartDocument {
 public:
  // An empty chart at measure 1, or the chart given, which counts as made new: it is clean. The
  // song form's values of saved charts are kept in `songs` (none: nowhere) ahead of their
  // simfiles.
  explicit ChartDocument(SongStore* songs = nullptr);
  explicit ChartDocument(Chart chart, SongStore* songs = nullptr);
  ~ChartDocument();
  ChartDocument(const ChartDocument&) = delete;
  ChartDocument& operator=(const ChartDocument&) = delete;

  const Chart& chart() const { return chart_; }
  // The file last opened or saved, as the file system names it; empty before either. The save
  // dialog proposes it.
  const std::string& file_path() const { return file_path_; }
  // The song the chart plays with: read from its simfile and the settings when the chart is
  // opened, set by the song form (a change like any other), carried along by saves and exports.
  const ChartSong& song() const { return song_; }
  // The song form's OK: one change, undone and redone like the others; nothing when the values
  // are the song's already.
  void SetSongValues(const SongValues& values);
  // A nudge of the offset or the BPM (see NudgedValues): a song change like the form's OK, except
  // that a nudge of the same value right after a nudge (no other change, undo or redo between)
  // joins its change, so that one undo takes back the whole run; the journal and the settings
  // keep every nudge's values. A run back at the values it began with is no change, and a nudge
  // the song's values cannot take changes nothing.
  void NudgeSong(const SongNudge& nudge);
  // What the export remembers while the editor runs (see RunExport).
  ExportMemory& export_memory() { return export_memory_; }
  // An export wrote the file at path. When that is the chart's simfile the settings have done
  // their work: they go, and the song is read from the file.
  void SongExported(const std::string& path);
  // Everything that changed since the last call; the document forgets it.
  DocumentChanges TakeChanges();
  // The journal's failure message alone, once, the first time it is asked for after the
  // failure: for the start, which shows it in its own box.
  std::optional<std::string> TakeJournalFailure();

  // The measure on show: the measure in progress, or a committed measure (one numbered below
  // it) decoded from its last line, empty when its number has none.
  const MeasureBuffer& shown_measure() const { return shown_ ? *shown_ : chart_.measure; }
  bool ShowsCommittedMeasure() const { return shown_.has_value(); }
  // The rows of a measure as the editor shows it and a play hears it: the measure in progress
  // for its number, else the measure's last line (found through the index), empty when it has
  // none.
  std::array<StepMask, kRowsPerMeasure> StepsOfMeasure(std::int32_t measure_no);
  // Whether the chart (its lines, the measure in progress's steps and number; not the cursor)
  // differs from what was last saved, opened or made new, however it got there.
  bool unsaved() const;
  const EditHistory& history() const { return history_; }

  // Whether replacing the chart would lose anything: a committed line, or an arrow in the
  // measure in progress.
  bool HoldsWork() const;

  // Does what a key asked for (see CommandForAction).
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
  // The start of a save, before its dialog: the measure in progress appended as a line of its
  // own, a change of its own.
  void AppendLineForSave();
  // Writes the chart to path with the safe replace and remembers the file. Throws
  // FileCreateError or StreamWriteError with the chart as it is. A new name keeps the song that
  // plays: its values go into the settings for the new name unless that name's own song is the
  // same.
  void Save(const std::string& path);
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

  // From now on every change goes to this journal, which the document keeps until it ends.
  // Without one nothing is recorded.
  void AttachJournal(std::unique_ptr<ChartJournal> journal);
  ChartJournal* journal() { return journal_.get(); }
  // What a journal started now would hold: the chart, the remembered file, the export target,
  // the song's values and whether it is unsaved.
  JournalState CurrentState() const;
  // Takes over restored work: chart lines, measure in progress with its number and cursor row,
  // the remembered file, the export target and the song (its values as restored, its timing
  // read from the chart's simfile). It is unsaved work where the journal says so; the history
  // starts afresh.
  void Restore(const JournalState& state);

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
  // The export target while the chart file is the one its import proposed; null otherwise.
  const ExportTarget* ActiveExportTarget() const;
  // Replaces the chart as one change (an open, an import) and reads its song.
  void Replace(ChartLines lines, const std::string& file, std::optional<ExportTarget> target);
  void Swap(ReplaceEdit& edit);
  void Swap(SongEdit& edit);
  // The chart's song read afresh for the remembered file; a refused simfile is said.
  void ReadSong();
  // The chart as its simfile knows it, for the timing it plays with.
  ChartInSimfile ChartInItsSimfile() const;
  // The song's values into the settings (a saved chart's) and the journal.
  void KeepSongValues();
  // An empty replacement, which only the document can delete.
  static HeldBy<DocumentHoldings> NewHoldings();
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
  // What TakeChanges reports of the measures.
  void MeasureTouched(std::int32_t measure_no);
  void EveryMeasureTouched();
  void ShowAfterStep(const ChartEdit& edit, bool undone);

  // What unsaved() compares: the chart's lines by their hash, the measure in progress as it is.
  struct Content {
    std::uint64_t lines_hash = 0;
    std::int32_t measure_no = 1;
    std::array<StepMask, kRowsPerMeasure> steps{};
    bool operator==(const Content&) const = default;
  };
  Content CurrentContent() const;

  Chart chart_;
  std::string file_path_;
  std::optional<ExportTarget> export_target_;
  SongStore* songs_;
  ChartSong song_;
  ExportMemory export_memory_;
  // What TakeChanges last reported, and what happened since.
  struct Reported {
    std::string file;
    ChartSong song;
    std::optional<ExportTarget> export_target;
    bool unsaved = false;
  } reported_;
  bool chart_touched_ = false;
  std::vector<std::int32_t> measures_touched_;
  bool every_measure_touched_ = false;
  std::vector<std::string> errors_;
  std::unique_ptr<ChartJournal> journal_;
  EditHistory history_;
  // The run of nudges whose change is the last in the history: whether they nudge the BPM, and
  // the history's moves when it was pushed.
  struct NudgeRun {
    bool bpm = false;
    std::uint64_t moves = 0;
  };
  std::optional<NudgeRun> nudge_run_;
  LineIndex index_;
  LinesHash lines_hash_;
  // The content at the last save, open or "new"; nothing while that is unknown (restored work).
  std::optional<Content> saved_;
  std::optional<MeasureBuffer> shown_;
};

}  // namespace quillforge
