// Applying, undoing and redoing every change to the chart and recording each in the journal;
// opening, saving and exporting the chart through the chart file's reader and writer.
#include "document/chart_document.h"

#include <limits>
#include <utility>

#include "document/chart_export.h"
#include "document/song_nudge.h"
#include "storage/atomic_file_writer.h"
#include "storage/chart_file_reader.h"
#include "storage/file_paths.h"

namespace quillforge {
namespace {

// Holds one chart and routes its edits through a history of reversible steps. Apply pushes an edit
// and runs its Forward; Undo and Redo run Backward and Forward on that same stored edit, which
// carries what it needs to go either way. Each step updates the chart's lines together with two
// structures derived from them, the index by measure number and the hash behind unsaved(), then
// tells the journal. Opening, importing and "new" are such steps too, swapping the whole chart
// with one kept in the history. Touched measures and flags pile up until TakeChanges hands them
// over.
std::string LineOf(std::int32_t measure_no, PackedSteps steps) {
  MeasureBuffer measure;
  measure.measure_no = measure_no;
  measure.steps = UnpackSteps(steps);
  return FormatMeasureLine(measure);
}

// At the largest number the count stays put: a wrap would write a negative measure number.
std::int32_t NextMeasureNo(std::int32_t measure_no) {
  return measure_no < std::numeric_limits<std::int32_t>::max() ? measure_no + 1 : measure_no;
}

void SetMeasure(MeasureBuffer& measure, std::int32_t measure_no, PackedSteps steps, int cursor) {
  measure.measure_no = measure_no;
  measure.steps = UnpackSteps(steps);
  measure.cursor_row = cursor;
}

// The export target as the journal keeps it, and back: the format by its number, the
// difficulty read again from its name. A number no format has gives no target.
std::optional<JournalSimfile> JournalSimfileOf(const std::optional<ExportTarget>& target) {
  if (!target) return std::nullopt;
  return JournalSimfile{.path = target->path,
                        .format = static_cast<std::uint8_t>(target->format),
                        .chart = static_cast<std::uint32_t>(target->chart),
                        .difficulty_name = target->difficulty_name,
                        .chart_file = target->chart_file};
}

std::optional<ExportTarget> ExportTargetOf(const std::optional<JournalSimfile>& simfile) {
  // The formats a journal's number is compared with, instead of casting it. A format left out of
  // this list would lose its export target on a restore.
  constexpr SimfileFormat kFormats[] = {SimfileFormat::kSm, SimfileFormat::kSsc,
                                        SimfileFormat::kDwi};
  if (!simfile) return std::nullopt;
  for (const SimfileFormat format : kFormats) {
    if (static_cast<std::uint8_t>(format) != simfile->format) continue;
    return ExportTarget{.path = simfile->path,
                        .format = format,
                        .chart = simfile->chart,
                        .difficulty_name = simfile->difficulty_name,
                        .difficulty = DifficultyFromAnyName(simfile->difficulty_name),
                        .chart_file = simfile->chart_file};
  }
  return std::nullopt;
}

JournalSong JournalSongOf(const SongValues& values) {
  return {values.music, values.bpm, values.offset, values.sample_start, values.sample_length};
}

// A journal written before the song list's part was kept gives the defaults.
SongValues SongValuesFrom(const JournalSong& song) {
  SongValues values{song.music, song.bpm, song.offset};
  if (song.sample_start) values.sample_start = *song.sample_start;
  if (song.sample_length) values.sample_length = *song.sample_length;
  return values;
}

}  // namespace

// What a replacement keeps beside the chart's lines and measure.
struct DocumentHoldings {
  ChartLines chart_lines;
  MeasureBuffer measure;
  std::string file;
  std::optional<ExportTarget> export_target;
  ChartSong song;
};

// The song's values before or after a song change.
struct SongChange {
  SongValues values;
};

ChartDocument::~ChartDocument() = default;

ChartDocument::ChartDocument(SongStore* songs) : ChartDocument(Chart{}, songs) {}

ChartDocument::ChartDocument(Chart chart, SongStore* songs)
    : chart_(std::move(chart)), songs_(songs) {
  // The index and the hash describe the lines, so both are built before MarkSaved, which stores
  // the hash as the clean content.
  index_.Rebuild(chart_.chart_lines);
  lines_hash_.Rebuild(chart_.chart_lines);
  MarkSaved();
}

bool ChartDocument::unsaved() const {
  // An empty saved_ equals no content, so restored unsaved work stays unsaved until MarkSaved
  // runs. Otherwise undoing back to the saved content makes the chart clean again, with no flag to
  // keep.
  return saved_ != CurrentContent();
}

ChartDocument::Content ChartDocument::CurrentContent() const {
  return {.lines_hash = lines_hash_.value(),
          .measure_no = chart_.measure.measure_no,
          .steps = chart_.measure.steps};
}

void ChartDocument::MarkSaved() {
  saved_ = CurrentContent();
}

bool ChartDocument::HoldsWork() const {
  // The namespace is needed: inside the class the plain name finds this method, not the function
  // that takes a chart.
  return quillforge::HoldsWork(chart_);
}

void ChartDocument::Perform(EditorCommand command) {
  // Only some commands reach the history: moving the cursor and showing a measure just change the
  // view, while an edit is moved out of the command into Apply.
  std::visit(
      [this](auto& value) {
        using T = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<T, ChartEdit>) {
          Apply(std::move(value));
        } else if constexpr (std::is_same_v<T, CursorMove>) {
          MoveCursor(value.row);
        } else if constexpr (std::is_same_v<T, ShowMeasure>) {
          Show(value.measure_no);
        } else if constexpr (std::is_same_v<T, UndoCommand>) {
          Undo();
        } else if constexpr (std::is_same_v<T, RedoCommand>) {
          Redo();
        } else if constexpr (std::is_same_v<T, SongNudge>) {
          NudgeSong(value);
        }
      },
      command);
}

void ChartDocument::Apply(ChartEdit edit) {
  if (const auto* take_back = std::get_if<TakeBackEdit>(&edit)) {
    // Backspace on an empty measure 1 of an empty chart takes nothing back and starts the same
    // measure again: no change, at most the cursor goes back to row 1.
    if (take_back->measure_no == 1 && take_back->steps == 0 && chart_.chart_lines.empty()) {
      if (chart_.measure.cursor_row != kFirstRow) MoveCursor(kFirstRow);
      return;
    }
  }
  // Prepare reads the line as it is before the change, so it must run before Forward. A redo skips
  // it, since the edit still holds what was noted the first time.
  if (auto* measure_edit = std::get_if<MeasureEdit>(&edit)) Prepare(*measure_edit);
  // Forward works on the edit inside the history, not on a copy, because steps store in it what
  // the undo needs, such as the lines taken or the values swapped out.
  Forward(history_.Push(std::move(edit)));
}

void ChartDocument::Undo() {
  if (ChartEdit* edit = history_.StepBack()) {
    Backward(*edit);
    ShowAfterStep(*edit, /*undone=*/true);
  }
}

void ChartDocument::Redo() {
  if (ChartEdit* edit = history_.StepForward()) {
    Forward(*edit);
    ShowAfterStep(*edit, /*undone=*/false);
  }
}

// Runs after the step itself, as it overrides the view only. A committed measure gets a fresh
// shown_ holding its steps from the edit; any other step goes back to the measure in progress.
void ChartDocument::ShowAfterStep(const ChartEdit& edit, bool undone) {
  chart_touched_ = true;
  shown_.reset();
  if (const auto* step = std::get_if<MeasureEdit>(&edit)) {
    MeasureBuffer& measure = step->committed ? shown_.emplace() : chart_.measure;
    SetMeasure(measure, step->measure_no, undone ? step->steps_before : step->steps_after,
               undone ? step->cursor_before : step->cursor_after);
  } else if (const auto* commit = std::get_if<CommitEdit>(&edit)) {
    chart_.measure.cursor_row = undone ? commit->cursor_before : kFirstRow;
  } else if (const auto* take_back = std::get_if<TakeBackEdit>(&edit)) {
    chart_.measure.cursor_row = undone ? take_back->cursor_before : kFirstRow;
  }
}

void ChartDocument::Show(std::int32_t measure_no) {
  chart_touched_ = true;
  // With measure 5 in progress, 3 shows the committed measure 3, while 5, 9 and 0 all lead back to
  // the measure in progress.
  if (measure_no >= chart_.measure.measure_no || measure_no < 1) {
    shown_.reset();
    return;
  }
  MeasureBuffer& shown = shown_.emplace();
  shown.measure_no = measure_no;
  shown.steps = StepsOfMeasure(measure_no);
}

std::array<StepMask, kRowsPerMeasure> ChartDocument::StepsOfMeasure(std::int32_t measure_no) {
  // Asked first, because a line may carry the same number as the measure in progress, as after
  // AppendLineForSave; the measure in progress wins. A line that cannot be decoded gives an empty
  // measure, like a missing one.
  if (measure_no == chart_.measure.measure_no) return chart_.measure.steps;
  if (const auto at = index_.Find(measure_no, chart_.chart_lines)) {
    const auto decoded = DecodeMeasureLine(chart_.chart_lines[*at]);
    if (const auto* line = std::get_if<DecodedMeasureLine>(&decoded)) return line->steps;
  }
  return {};
}

void ChartDocument::MoveCursor(int row) {
  chart_touched_ = true;
  // A committed measure's cursor lives in shown_ alone, so the cursor of the measure in progress
  // stays where it was left.
  if (shown_) {
    shown_->cursor_row = row;
    return;
  }
  chart_.measure.cursor_row = row;
  // The journal keeps the cursor of the measure in progress only.
  if (journal_) journal_->RecordMeasure(chart_.measure);
}

void ChartDocument::Forward(ChartEdit& edit) {
  std::visit(
      [this](auto& value) {
        using T = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<T, ReplaceEdit>) {
          // A replacement is its own inverse: swapping once brings in the new chart, swapping
          // again the old one, so Forward and Backward do the same. It changes too much for a line
          // splice, hence the snapshot. A song change swaps likewise and is recorded by
          // KeepSongValues.
          Swap(value);
          RecordWholeChart();
        } else if constexpr (std::is_same_v<T, SongEdit>) {
          Swap(value);
        } else {
          Forward(value);
        }
      },
      edit);
}

void ChartDocument::Backward(ChartEdit& edit) {
  std::visit(
      [this](auto& value) {
        using T = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<T, ReplaceEdit>) {
          Swap(value);
          RecordWholeChart();
        } else if constexpr (std::is_same_v<T, SongEdit>) {
          Swap(value);
        } else {
          Backward(value);
        }
      },
      edit);
}

void ChartDocument::Prepare(MeasureEdit& edit) {
  // The measure in progress has no line to look up; its edit holds the steps and cursor of both
  // sides.
  if (!edit.committed) return;
  const auto at = index_.Find(edit.measure_no, chart_.chart_lines);
  if (!at) {
    edit.inserted_line = true;
    return;
  }
  const std::string& line = chart_.chart_lines[*at];
  // A line that encoding gives back exactly need not be stored. Only one written differently is
  // kept byte for byte, so that an undo restores the file's own text.
  if (line != LineOf(edit.measure_no, edit.steps_before)) {
    edit.original_line = std::make_unique<std::string>(line);
  }
}

void ChartDocument::Forward(MeasureEdit& edit) {
  MeasureTouched(edit.measure_no);
  // For the measure in progress the lines stay untouched, so the splice is empty and only the
  // measure goes to the journal.
  if (!edit.committed) {
    SetMeasure(chart_.measure, edit.measure_no, edit.steps_after, edit.cursor_after);
    RecordChange({}, /*measure_changed=*/true);
    return;
  }
  ReviseLine(edit.measure_no, LineOf(edit.measure_no, edit.steps_after), edit.inserted_line);
  // ReviseLine changes the chart's line, not the decoded copy on show, which would keep the old
  // steps without this.
  if (shown_ && shown_->measure_no == edit.measure_no) {
    SetMeasure(*shown_, edit.measure_no, edit.steps_after, edit.cursor_after);
  }
}

void ChartDocument::Backward(MeasureEdit& edit) {
  MeasureTouched(edit.measure_no);
  if (!edit.committed) {
    SetMeasure(chart_.measure, edit.measure_no, edit.steps_before, edit.cursor_before);
    RecordChange({}, /*measure_changed=*/true);
  } else if (edit.inserted_line) {
    RemoveLine(edit.measure_no);
  } else {
    ReviseLine(
        edit.measure_no,
        edit.original_line ? *edit.original_line : LineOf(edit.measure_no, edit.steps_before),
        /*insert=*/false);
  }
}

void ChartDocument::ReviseLine(std::int32_t measure_no, std::string line, bool insert) {
  ChartLines& lines = chart_.chart_lines;
  std::size_t at = 0;
  if (insert) {
    index_.Find(measure_no, lines);  // brings the index up to the lines first
    // An insertion shifts each later line by one, so the index is rebuilt. The hash is told
    // afterwards, once the new line is in place.
    at = index_.InsertionPoint(measure_no);
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), std::move(line));
    index_.Rebuild(lines);
    lines_hash_.Entered(lines, at, 1);
  } else {
    // The line must exist here: Prepare marked the edit as an insertion if it did not. The hash
    // needs the old line still in the list, so it is told before the overwrite. The index stays
    // valid, as neither number nor position changes.
    at = *index_.Find(measure_no, lines);
    lines_hash_.Replacing(lines, at, line);
    lines[at] = std::move(line);
  }
  // The splice gives the position, the number of lines removed and the lines put there: {4, 0,
  // line} inserts at 4, {4, 1, line} replaces it. The span is taken after the insertion, which may
  // have moved the storage.
  RecordChange({at, insert ? 0u : 1u, std::span(&lines[at], 1)}, /*measure_changed=*/false);
}

void ChartDocument::RemoveLine(std::int32_t measure_no) {
  ChartLines& lines = chart_.chart_lines;
  const std::size_t at = *index_.Find(measure_no, lines);
  // The hash must see the line before it is erased; the index is rebuilt after, as the later
  // positions shift down.
  lines_hash_.Leaving(lines, at, 1);
  lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(at));
  index_.Rebuild(lines);
  RecordChange({at, 1, {}}, /*measure_changed=*/false);
}

// Turns the measure in progress into the last line and starts the next one empty. Committing
// measure 7 appends its line and leaves measure 8 with the cursor on the first row. The steps come
// from the edit, so a redo gives the same line.
void ChartDocument::Forward(CommitEdit& edit) {
  ChartLines& lines = chart_.chart_lines;
  lines.push_back(LineOf(edit.measure_no, edit.steps));
  LinePushed();
  SetMeasure(chart_.measure, NextMeasureNo(edit.measure_no), 0, kFirstRow);
  MeasureTouched(edit.measure_no);
  MeasureTouched(chart_.measure.measure_no);
  RecordChange({lines.size() - 1, 0, std::span(&lines.back(), 1)}, /*measure_changed=*/true);
}

void ChartDocument::Backward(CommitEdit& edit) {
  ChartLines& lines = chart_.chart_lines;
  // Read before SetMeasure overwrites it, so that the abandoned measure is reported as touched
  // along with the one that is back.
  const std::int32_t next = chart_.measure.measure_no;
  PopLine();
  SetMeasure(chart_.measure, edit.measure_no, edit.steps, edit.cursor_before);
  MeasureTouched(edit.measure_no);
  MeasureTouched(next);
  // After the pop the size is the position of the line that left: from five lines to four, the
  // splice is {4, 1, {}}.
  RecordChange({lines.size(), 1, {}}, /*measure_changed=*/true);
}

// Drops the measure in progress and reopens the one before it, empty. With measure 4 in progress
// on three lines, the third line moves into the edit and measure 3 starts again. With no lines
// only the number goes down, and the splice removes nothing.
void ChartDocument::Forward(TakeBackEdit& edit) {
  ChartLines& lines = chart_.chart_lines;
  edit.taken = std::make_unique<ChartLines>();
  std::size_t at = lines.size();
  if (edit.measure_no == 1) {
    // Backspace on measure 1 empties the list: the lines move into the history.
    at = 0;
    lines_hash_.Leaving(lines, 0, lines.size());
    *edit.taken = std::move(lines);
    // A moved-from vector is only promised to be valid, not empty, so it is cleared before the
    // index is built from it.
    lines.clear();
    index_.Rebuild(lines);
    SetMeasure(chart_.measure, 1, 0, kFirstRow);
    EveryMeasureTouched();
  } else {
    if (!lines.empty()) {
      at = lines.size() - 1;
      edit.taken->push_back(PopLine());
      // The line taken may carry another number than the one before the measure in progress, so
      // its own number is reported too.
      MeasureTouched(LineNumber(edit.taken->back()));
    }
    SetMeasure(chart_.measure, edit.measure_no - 1, 0, kFirstRow);
    MeasureTouched(edit.measure_no);
    MeasureTouched(edit.measure_no - 1);
  }
  RecordChange({at, edit.taken->size(), {}}, /*measure_changed=*/true);
}

// Serves both cases of Forward: the taken lines go back at the end, which is the start when
// measure 1 had emptied the list.
void ChartDocument::Backward(TakeBackEdit& edit) {
  ChartLines& lines = chart_.chart_lines;
  const std::size_t at = lines.size();
  for (std::string& line : *edit.taken) {
    // The number is read before the line is moved away.
    MeasureTouched(LineNumber(line));
    lines.push_back(std::move(line));
    index_.PushBack(lines.back());
  }
  lines_hash_.Entered(lines, at, lines.size() - at);
  edit.taken.reset();
  SetMeasure(chart_.measure, edit.measure_no, edit.steps, edit.cursor_before);
  MeasureTouched(edit.measure_no);
  MeasureTouched(edit.measure_no - 1);
  // The span looks into the chart's own lines, so it is made only after the last push_back, which
  // could move them.
  RecordChange({at, 0, std::span(lines).subspan(at)}, /*measure_changed=*/true);
}

void ChartDocument::Forward(AppendLineEdit& edit) {
  ChartLines& lines = chart_.chart_lines;
  AddMeasureLine(chart_.measure, lines);
  LinePushed();
  // Moving the cursor is no change, so it may stand elsewhere by the time of an undo or redo; both
  // put it back on the row it had at the save. The journal gets the measure only if that moved it.
  RecordChange({lines.size() - 1, 0, std::span(&lines.back(), 1)}, PutCursorBack(edit.cursor));
}

void ChartDocument::Backward(AppendLineEdit& edit) {
  ChartLines& lines = chart_.chart_lines;
  PopLine();
  RecordChange({lines.size(), 1, {}}, PutCursorBack(edit.cursor));
}

// Call it right after the push: the index and the hash both read the new last line. Adding at the
// end moves no other line, so no rebuild is needed.
void ChartDocument::LinePushed() {
  const ChartLines& lines = chart_.chart_lines;
  index_.PushBack(lines.back());
  lines_hash_.Entered(lines, lines.size() - 1, 1);
}

std::string ChartDocument::PopLine() {
  ChartLines& lines = chart_.chart_lines;
  // Must come first, while the line is still in the list and has its text.
  lines_hash_.Leaving(lines, lines.size() - 1, 1);
  std::string line = std::move(lines.back());
  lines.pop_back();
  index_.PopBack();
  return line;
}

bool ChartDocument::PutCursorBack(int row) {
  if (chart_.measure.cursor_row == row) return false;
  chart_.measure.cursor_row = row;
  return true;
}

void ChartDocument::Swap(ReplaceEdit& edit) {
  DocumentHoldings& other = *edit.other;
  // Everything that belongs to the chart changes sides at once; a field left out would stay behind
  // from the other chart after an undo. The index and the hash are built anew, and shown_ is
  // dropped because its measure belongs to the chart that left.
  std::swap(chart_.chart_lines, other.chart_lines);
  std::swap(chart_.measure, other.measure);
  std::swap(file_path_, other.file);
  std::swap(export_target_, other.export_target);
  std::swap(song_, other.song);
  index_.Rebuild(chart_.chart_lines);
  lines_hash_.Rebuild(chart_.chart_lines);
  shown_.reset();
  chart_touched_ = true;
  EveryMeasureTouched();
}

void ChartDocument::Swap(SongEdit& edit) {
  // Only the values trade places. The rest of song_, as read for the file, stays.
  std::swap(song_.values, edit.other->values);
  KeepSongValues();
}

void ChartDocument::KeepSongValues() {
  const std::string key = SongKey(file_path_);
  // An empty key leaves the settings alone; the journal still gets the values.
  if (songs_ != nullptr && !key.empty()) songs_->Keep(key, song_.values);
  if (journal_) journal_->RecordSong(JournalSongOf(song_.values));
}

ChartInSimfile ChartDocument::ChartInItsSimfile() const {
  ChartInSimfile chart{.imported = std::nullopt, .chart = &chart_};
  const ExportTarget* target = ActiveExportTarget();
  // The chart counts as imported only if the simfile beside its file is the very one it came from.
  // The result points at chart_, so it is for use at once.
  if (target != nullptr && SimfileBeside(file_path_) == target->path) {
    chart.imported = SourceChart{target->chart, target->difficulty_name};
  }
  return chart;
}

void ChartDocument::ReadSong() {
  SongRead read = ReadChartSong(file_path_, songs_, ChartInItsSimfile());
  song_ = std::move(read.song);
  if (read.fault) errors_.push_back(std::move(*read.fault));
}

HeldBy<DocumentHoldings> ChartDocument::NewHoldings() {
  // The struct is complete only in this file, so the deleter is supplied here along with the
  // object.
  return HeldBy<DocumentHoldings>(new DocumentHoldings, [](DocumentHoldings* held) {
    delete held;
  });
}

void ChartDocument::SetSongValues(const SongValues& values) {
  if (values == song_.values) return;
  auto change = HeldBy<SongChange>(new SongChange{values}, [](SongChange* held) { delete held; });
  // The edit goes in with the new values and, after the swap in Forward, holds the old ones.
  Apply(SongEdit{std::move(change)});
}

void ChartDocument::NudgeSong(const SongNudge& nudge) {
  const std::optional<SongValues> after = NudgedValues(song_.values, nudge);
  if (!after || *after == song_.values) return;
  // Equal moves mean that nothing was pushed, undone or redone since the run's last nudge. From
  // 140 BPM, a nudge to 141 pushes a change that then holds 140; the next, to 142, alters only
  // song_. One undo swaps back to 140, and a redo gives 142.
  if (nudge_run_ && nudge_run_->bpm == NudgesBpm(nudge) && nudge_run_->moves == history_.moves()) {
    // The run's change keeps the values from before its first nudge, so only the song moves on;
    // a run back where it began is no change.
    song_.values = *after;
    KeepSongValues();
    const auto* run = std::get_if<SongEdit>(history_.Last());
    if (run != nullptr && run->other->values == song_.values) {
      history_.DropLast();
      nudge_run_.reset();
    }
    return;
  }
  SetSongValues(*after);
  // The moves are read after the push, so that the run's own change does not end it.
  nudge_run_ = NudgeRun{NudgesBpm(nudge), history_.moves()};
}

void ChartDocument::SongExported(const std::string& path) {
  const std::string key = SongKey(file_path_);
  if (key.empty() || SimfileBeside(key) != SongKey(path)) return;
  // The stored values go before the song is read, since they would come ahead of the simfile's.
  if (songs_ != nullptr) songs_->Forget(key);
  ReadSong();
}

// Call it last in a step: unsaved() compares the content at that moment, so the lines, the hash
// and the measure must already be final. A null measure tells the journal that it did not change.
void ChartDocument::RecordChange(const LineSplice& lines, bool measure_changed) {
  chart_touched_ = true;
  if (journal_)
    journal_->RecordChange(lines, measure_changed ? &chart_.measure : nullptr, unsaved());
}

void ChartDocument::MeasureTouched(std::int32_t measure_no) {
  // Beyond a few measures a change is as good as a whole chart's.
  constexpr std::size_t kMostMeasuresTold = 64;
  if (every_measure_touched_) return;
  // Repeated numbers count as well. The 65th report since the last TakeChanges gives up the list
  // and marks every measure instead.
  if (measures_touched_.size() >= kMostMeasuresTold) {
    EveryMeasureTouched();
    return;
  }
  measures_touched_.push_back(measure_no);
}

void ChartDocument::EveryMeasureTouched() {
  every_measure_touched_ = true;
  measures_touched_.clear();
}

void ChartDocument::RecordWholeChart() {
  if (journal_) journal_->RecordSnapshot(CurrentState());
}

void ChartDocument::Replace(ChartLines lines, const std::string& file,
                            std::optional<ExportTarget> target) {
  Chart loaded;
  // May throw on a bad last line, so it works on a separate chart before the history or the
  // document is touched.
  loaded.LoadChart(std::move(lines));
  HeldBy<DocumentHoldings> other = NewHoldings();
  other->chart_lines = std::move(loaded.chart_lines);
  other->measure = loaded.measure;
  other->file = file;
  other->export_target = std::move(target);
  ChartEdit& edit = history_.Push(ReplaceEdit{std::move(other)});
  // Swapped directly rather than through Apply, because the snapshot has to wait until the chart
  // is marked clean and its song is read; otherwise it would record the previous clean state and
  // an unread song.
  Swap(std::get<ReplaceEdit>(edit));
  MarkSaved();
  // The song of the chart now on screen; an undo brings back the one it replaced.
  ReadSong();
  RecordWholeChart();
}

void ChartDocument::ReplaceChart(ChartLines lines, const std::string& file) {
  Replace(std::move(lines), file, std::nullopt);
}

void ChartDocument::Open(const std::string& path) {
  ReplaceChart(ReadChartFile(path), path);
}

void ChartDocument::TakeImport(const SimfileForImport& source, std::size_t choice,
                               ChartLines lines) {
  // An index out of range throws here, before anything changes.
  const ChartChoice& chosen = source.listing.choices.at(choice);
  const std::string file = ImportedChartFile(source.path);
  Replace(std::move(lines), file,
          ExportTarget{.path = source.path,
                       .format = source.listing.format,
                       .chart = chosen.chart,
                       .difficulty_name = chosen.difficulty,
                       .difficulty = DifficultyFromAnyName(chosen.difficulty),
                       .chart_file = file});
}

const ExportTarget* ChartDocument::ActiveExportTarget() const {
  // Saved under another name, the chart is no longer the simfile's.
  if (export_target_ && export_target_->chart_file == file_path_) return &*export_target_;
  return nullptr;
}

std::optional<ExportTarget> ChartDocument::export_target() const {
  const ExportTarget* target = ActiveExportTarget();
  return target ? std::optional<ExportTarget>(*target) : std::nullopt;
}

void ChartDocument::AppendLineForSave() {
  Apply(AppendLineEdit{static_cast<std::int8_t>(chart_.measure.cursor_row)});
}

void ChartDocument::Save(const std::string& path) {
  // Taken before the path changes, to tell below whether the song's key is a new one.
  const std::string old_key = SongKey(file_path_);
  // The new path is remembered and journalled before the write. If the write throws, that path
  // stays, but the chart is not marked saved.
  file_path_ = path;
  if (journal_) journal_->RecordSaveFile(AbsolutePath(path));
  AtomicFileWriter().WriteText(path, ChartFileText(chart_.chart_lines));
  // Only a write that succeeded gets here.
  MarkSaved();
  if (journal_) journal_->RecordSaved(AbsolutePath(path));
  if (SongKey(path) == old_key) return;
  // A new name keeps the song that plays; a refused simfile under the new name is said when the
  // chart is next opened.
  const SongValues playing = song_.values;
  song_ = ReadChartSong(path, songs_, ChartInItsSimfile()).song;
  // If the new name's own song has the same values there is nothing to store; otherwise the
  // playing values are put back and kept under the new key.
  if (song_.values != playing) {
    song_.values = playing;
    KeepSongValues();
  }
}

void ChartDocument::New() {
  HeldBy<DocumentHoldings> other = NewHoldings();
  // The file and the song are copied into the empty side, so they are the same after the swap and
  // after an undo. The export target is left empty there and so goes away until an undo.
  other->file = file_path_;
  other->song = song_;
  ChartEdit& edit = history_.Push(ReplaceEdit{std::move(other)});
  Swap(std::get<ReplaceEdit>(edit));
  MarkSaved();
  RecordWholeChart();
}

DocumentChanges ChartDocument::TakeChanges() {
  // Runs after every key: what stayed the same is compared, never copied.
  DocumentChanges changes;
  const ExportTarget* target = ActiveExportTarget();
  const bool is_unsaved = unsaved();
  changes.chart = std::exchange(chart_touched_, false);
  changes.measures = std::exchange(measures_touched_, {});
  changes.every_measure = std::exchange(every_measure_touched_, false);
  changes.file = reported_.file != file_path_;
  changes.song = reported_.song != song_;
  // Compared through ActiveExportTarget, so saving under another name reports a change although
  // export_target_ itself stays as it was.
  changes.export_target = target != nullptr ? reported_.export_target != *target
                                            : reported_.export_target.has_value();
  changes.unsaved = reported_.unsaved != is_unsaved;
  if (changes.file) reported_.file = file_path_;
  if (changes.song) reported_.song = song_;
  if (changes.export_target) {
    reported_.export_target = target != nullptr ? std::optional<ExportTarget>(*target)
                                                : std::nullopt;
  }
  reported_.unsaved = is_unsaved;
  changes.errors = std::exchange(errors_, {});
  changes.journal_failure = TakeJournalFailure();
  return changes;
}

std::optional<std::string> ChartDocument::TakeJournalFailure() {
  return journal_ ? journal_->TakeFailure() : std::nullopt;
}

void ChartDocument::AttachJournal(std::unique_ptr<ChartJournal> journal) {
  journal_ = std::move(journal);
}

JournalState ChartDocument::CurrentState() const {
  JournalState state;
  state.chart.chart_lines = chart_.chart_lines;
  state.chart.measure = chart_.measure;
  state.save_file = file_path_.empty() ? std::string() : AbsolutePath(file_path_);
  // The stored target is kept even while it is inactive, so after a restore it can become active
  // again under its proposed file name.
  state.simfile = JournalSimfileOf(export_target_);
  state.song = JournalSongOf(song_.values);
  state.unsaved = unsaved();
  return state;
}

void ChartDocument::Restore(const JournalState& state) {
  chart_.chart_lines = state.chart.chart_lines;
  chart_.measure = state.chart.measure;
  file_path_ = state.save_file;
  export_target_ = ExportTargetOf(state.simfile);
  // Needs the file, the chart and the export target set above to find the song. The journal's
  // values then replace those just read, while the rest of the song stays as read.
  ReadSong();
  if (state.song) song_.values = SongValuesFrom(*state.song);
  chart_touched_ = true;
  EveryMeasureTouched();
  history_.Clear();
  index_.Rebuild(chart_.chart_lines);
  lines_hash_.Rebuild(chart_.chart_lines);
  if (state.unsaved) {
    // The content last saved is unknown, so no state of the chart may count as clean until the
    // next save or replacement.
    saved_.reset();
  } else {
    MarkSaved();
  }
  shown_.reset();
  if (journal_) journal_->RecordSnapshot(state);
}

void ChartDocument::Export(const std::string& path, SimfileFormat format,
                           const SongSettings& song) const {
  WriteExport(PlanExport(path, format, song));
}

ExportPlan ChartDocument::PlanExport(const std::string& path, SimfileFormat format,
                                     const SongSettings& song,
                                     const std::optional<SourceChart>& source) const {
  std::vector<SongMeasure> measures;
  try {
    // The measure in progress goes in as a last line made for the export alone, so the chart keeps
    // its lines.
    measures = SongMeasuresFromChartLines(chart_.chart_lines, FormatMeasureLine(chart_.measure));
  } catch (const ChartTooLongError& error) {
    // The lines are the file's, in its order, as long as nothing changed since it was read or
    // written; then the line is named in the file.
    if (file_path_.empty() || unsaved()) throw;
    throw ChartTooLongError(error, AbsolutePath(file_path_));
  }
  return quillforge::PlanExport(measures, path, format, song, source);
}

}  // namespace quillforge
