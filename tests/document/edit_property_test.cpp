// Random key sequences against a small reference model of the chart: the lines, the measure in
// progress's steps and number, the measure on show, a stack of whole states for undo, and the
// chart last saved, opened or made new, which the chart is unsaved while it differs from. After
// every key the document, and the journal replayed, hold the model's chart; undoing everything
// gives the start and redoing everything the end.
#include <gtest/gtest.h>

#include <random>

#include "document/chart_document.h"
#include "storage/chart_file_reader.h"
#include "tests/support/press_key.h"
#include "tests/support/scripted_save_dialog.h"
#include "tests/support/temp_folder.h"

namespace quillforge {
namespace {

using Steps = std::array<StepMask, kRowsPerMeasure>;

// A hand-made file: a long form, a gap (3), a duplicate (2) and a line above the measure in
// progress (9), which stays out of reach.
constexpr const char* kHandMade =
    "#0001:4000000000000000\r\n#002:1000\r\n#004:8000\r\n"
    "#002:2000\r\n#009:1000\r\n#006:4000\r\n";

// Only the number and steps are set, since the model keeps no cursor; the text itself comes from
// the same FormatMeasureLine for each line the model writes.
std::string Format(std::int32_t number, const Steps& steps) {
  MeasureBuffer measure;
  measure.measure_no = number;
  measure.steps = steps;
  return FormatMeasureLine(measure);
}

// `lines` leaves out the measure in progress, whose steps and number stand beside it. Equality
// covers all three, so it serves both the unsaved mark and the final comparisons.
struct ModelChart {
  ChartLines lines;
  Steps steps{};
  std::int32_t number = 1;
  bool operator==(const ModelChart& other) const {
    return lines == other.lines && steps == other.steps && number == other.number;
  }
};

class Model {
 public:
  ModelChart chart;
  std::int32_t shown = 0;  // 0: the measure in progress
  ModelChart clean;
  // In `undo` the chart is the one from before the change, in `redo` the one from after it.
  // `clean` is not part of an entry, so undoing past a save does not move the saved state back.
  struct Entry {
    ModelChart chart;
    std::int32_t changed;  // the measure the change was made on; 0 for the measure in progress
  };
  std::vector<Entry> undo, redo;

  // Searches from the end, so the last of several lines with one number counts: in kHandMade,
  // measure 2 is the line at index 3, not the one at index 1. Each line must decode to a measure,
  // or std::get throws.
  std::optional<std::size_t> LastLine(std::int32_t number) const {
    for (std::size_t i = chart.lines.size(); i-- > 0;) {
      if (std::get<DecodedMeasureLine>(DecodeMeasureLine(chart.lines[i])).measure_no == number) {
        return i;
      }
    }
    return std::nullopt;
  }
  // A committed number without a line, such as 3 in kHandMade, reads as an empty measure.
  Steps ShownSteps() const {
    if (shown == 0) return chart.steps;
    const auto at = LastLine(shown);
    return at ? std::get<DecodedMeasureLine>(DecodeMeasureLine(chart.lines[*at])).steps : Steps{};
  }
  // Must run before the chart is touched, because it copies the state that undo will bring back. A
  // new change also drops whatever could be redone.
  void Change(std::int32_t changed) {
    undo.push_back({chart, changed});
    redo.clear();
  }
  void SetShownSteps(const Steps& steps) {
    // Returning before Change keeps the redo stack and adds no undo entry, as when Delete falls on
    // an empty row.
    if (steps == ShownSteps()) return;
    Change(shown);
    if (shown == 0) {
      chart.steps = steps;
      return;
    }
    // The line is rewritten where it stands, and earlier lines with the same number stay as they
    // are.
    const std::string line = Format(shown, steps);
    if (const auto at = LastLine(shown)) {
      chart.lines[*at] = line;
      return;
    }
    // A measure without a line goes before the first line with a higher number, or at the end if
    // there is none. With kHandMade open, measure 3 goes in at index 2, before #004, although a
    // #002 line follows.
    auto higher = std::find_if(chart.lines.begin(), chart.lines.end(), [&](const std::string& l) {
      return std::get<DecodedMeasureLine>(DecodeMeasureLine(l)).measure_no > shown;
    });
    chart.lines.insert(higher, line);
  }
  void Show(std::int32_t number) { shown = number >= chart.number ? 0 : number; }
  std::int32_t ShownNumber() const { return shown == 0 ? chart.number : shown; }

  // `cursor` is the document's row from before the key. kMasks.at throws for a key without a mask,
  // so keys that put no arrow must be handled before this call.
  void Step(Key key, bool ctrl, int cursor) {
    MeasureBuffer buffer;
    buffer.steps = ShownSteps();
    buffer.cursor_row = cursor;
    if (key == Key::kDelete) {
      ctrl ? buffer.ClearMeasure() : buffer.PutStep(kNoArrow, false);
    } else {
      static const std::map<Key, StepMask> kMasks = {
          {Key::kKeypad1, kLeft | kDown},   {Key::kKeypad2, kDown},
          {Key::kKeypad3, kDown | kRight},  {Key::kKeypad4, kLeft},
          {Key::kKeypad5, kNoArrow},        {Key::kKeypad6, kRight},
          {Key::kKeypad7, kLeft | kUp},     {Key::kKeypad8, kUp},
          {Key::kKeypad9, kUp | kRight},    {Key::kKeypadAdd, kLeft | kRight},
          {Key::kKeypadDivide, kDown | kUp}};
      buffer.PutStep(kMasks.at(key), ctrl);
    }
    SetShownSteps(buffer.steps);
  }
  // On a committed measure this only moves one measure forward and records no change. On the
  // measure in progress it commits even an empty one.
  void Enter() {
    if (shown != 0) return Show(shown + 1);
    Change(0);
    chart.lines.push_back(Format(chart.number, chart.steps));
    ++chart.number;
    chart.steps = {};
  }
  void Backspace() {
    if (shown != 0) return Show(0);
    // Nothing to take back: no change.
    if (chart.number == 1 && chart.lines.empty() && chart.steps == Steps{}) return;
    Change(0);
    // Measure 1 can still have lines above it, since a save appends one without moving the number
    // on.
    if (chart.number == 1) {
      chart.lines.clear();
    } else {
      // The last line goes whatever its number: with kHandMade open, the number drops from 6 to 5
      // and the line removed is #009. Its steps are not brought back into the measure in progress.
      --chart.number;
      if (!chart.lines.empty()) chart.lines.pop_back();
    }
    chart.steps = {};
  }
  // Appends the measure in progress but keeps its number and steps, so a second save in a row
  // appends the same line again.
  void Save() {
    Change(0);
    chart.lines.push_back(Format(chart.number, chart.steps));
  }
  // The file's last line becomes the measure in progress: kHandMade gives number 6 and leaves five
  // lines. An empty list gives the chart of "new". The load is itself a change that can be undone,
  // but `clean` stays at the loaded chart.
  void Load(const ChartLines& file_lines) {
    Change(0);
    chart.lines = file_lines;
    chart.steps = {};
    chart.number = 1;
    if (!file_lines.empty()) {
      const auto last = std::get<DecodedMeasureLine>(DecodeMeasureLine(file_lines.back()));
      chart.steps = last.steps;
      chart.number = last.measure_no;
      chart.lines.pop_back();
    }
    shown = 0;
    clean = chart;
  }
  // The current chart moves to `redo` with the same measure number, so undo and redo both show the
  // measure where the change was made.
  void Undo() {
    if (undo.empty()) return;
    redo.push_back({chart, undo.back().changed});
    chart = undo.back().chart;
    shown = undo.back().changed;
    undo.pop_back();
    Show(shown);
  }
  void Redo() {
    if (redo.empty()) return;
    // Pushes directly instead of through Change, which would clear the redo entries still to come.
    undo.push_back({chart, redo.back().changed});
    chart = redo.back().chart;
    shown = redo.back().changed;
    redo.pop_back();
    Show(shown);
  }
  bool unsaved() const { return !(chart == clean); }
};

// ASSERT_* only leaves this function, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop the
// test as well.
void ExpectSame(ChartDocument& document_, const Model& model, const char* what) {
  SCOPED_TRACE(what);
  const Chart& chart = document_.chart();
  ASSERT_EQ(chart.chart_lines, model.chart.lines);
  ASSERT_EQ(chart.measure.steps, model.chart.steps);
  ASSERT_EQ(chart.measure.measure_no, model.chart.number);
  ASSERT_EQ(document_.ShowsCommittedMeasure(), model.shown != 0);
  ASSERT_EQ(document_.shown_measure().measure_no, model.ShownNumber());
  ASSERT_EQ(document_.shown_measure().steps, model.ShownSteps());
  ASSERT_EQ(document_.unsaved(), model.unsaved());
  const std::string path = document_.journal()->path();
  // Read from disk on every call, so a record that is missing or wrong shows up at the very step
  // that should have written it.
  const JournalState replayed = ReadJournal(testing::TempFolder::Read(path), path).state;
  ASSERT_EQ(replayed.chart.chart_lines, model.chart.lines);
  ASSERT_EQ(replayed.chart.measure.steps, model.chart.steps);
  ASSERT_EQ(replayed.chart.measure.measure_no, model.chart.number);
  ASSERT_EQ(replayed.unsaved, model.unsaved());
}

TEST(EditProperty, RandomKeysMatchTheModelAndUndoAndRedoWalkTheWholeWay) {
  testing::TempFolder temp_;
  const std::string hand_made = temp_.PathOf("hand-made.txt");
  testing::TempFolder::Write(hand_made, kHandMade);
  // Enter, PageUp and Z are listed twice to double their odds, 2 in 27 each, so that charts grow,
  // committed measures get edited and undo happens often.
  const std::vector<Key> keys = {Key::kKeypad1, Key::kKeypad2,   Key::kKeypad3,      Key::kKeypad4,
                                 Key::kKeypad5, Key::kKeypad6,   Key::kKeypad7,      Key::kKeypad8,
                                 Key::kKeypad9, Key::kKeypadAdd, Key::kKeypadDivide, Key::kKeypad0,
                                 Key::kSpace,   Key::kUp,        Key::kDown,         Key::kDelete,
                                 Key::kEnter,   Key::kEnter,     Key::kBackspace,    Key::kPageUp,
                                 Key::kPageUp,  Key::kPageDown,  Key::kHome,         Key::kEnd,
                                 Key::kLetterZ, Key::kLetterZ,   Key::kLetterY};
  // Each seed has its own document, model and state folder, so a failing seed can be run alone.
  for (unsigned seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE(::testing::Message() << "seed " << seed);
    ChartDocument document_;
    document_.AttachJournal(ChartJournal::Create(temp_.PathOf("state" + std::to_string(seed)),
                                                 document_.CurrentState()));
    Model model;
    const Model start = model;
    std::mt19937 random(seed);
    std::string last_saved;
    ModelChart before_last_save;
    for (int i = 0; i < 250; ++i) {
      // Out of 100: 0 is a cancelled save, 1 and 2 are saves, 3 and 4 opens, 5 "new", and the
      // other 94 are keys.
      const int kind = std::uniform_int_distribution<int>(0, 99)(random);
      // Taken before the key is pressed, because the key may move the cursor and the model needs
      // the row it acted on.
      const int cursor = document_.shown_measure().cursor_row;
      if (kind < 3) {
        // A save, sometimes cancelled; its file holds the chart with the appended line.
        const bool cancel = kind == 0;
        const std::string path = temp_.PathOf("saved.txt");
        testing::ScriptedSaveDialog dialog(cancel ? std::nullopt : std::optional(path));
        testing::SaveThrough(document_, dialog);
        // Must come before model.Save(), which appends the line that a later open turns back into
        // the measure in progress.
        if (!cancel) before_last_save = model.chart;
        // Runs for a cancelled save too: the line is appended either way, and only `clean` and the
        // file depend on the dialog's answer.
        model.Save();
        if (!cancel) {
          model.clean = model.chart;
          ASSERT_EQ(testing::TempFolder::Read(path), ChartFileText(model.chart.lines));
          last_saved = path;
        }
      } else if (kind < 5) {
        // An open of the last save gives the chart as it was just before that save.
        const std::string path = kind == 3 && !last_saved.empty() ? last_saved : hand_made;
        document_.Open(path);
        model.Load(ReadChartFile(path));
        if (path == last_saved) {
          ASSERT_EQ(model.chart, before_last_save);
        }
      } else if (kind < 6) {
        document_.New();
        model.Load({});
      } else {
        const Key key =
            keys[std::uniform_int_distribution<std::size_t>(0, keys.size() - 1)(random)];
        // Z and Y always come with Ctrl, other keys one time in four.
        const bool ctrl = key == Key::kLetterZ || key == Key::kLetterY ||
                          std::uniform_int_distribution<int>(0, 3)(random) == 0;
        const bool shift =
            key == Key::kLetterZ && std::uniform_int_distribution<int>(0, 2)(random) == 0;
        testing::PressKey(document_, key, {ctrl, shift});
        switch (key) {
          case Key::kEnter:
            model.Enter();
            break;
          case Key::kBackspace:
            model.Backspace();
            break;
          case Key::kPageUp:
            // From the measure in progress this goes to the number just below it; the check stops
            // at measure 1.
            if (model.ShownNumber() > 1) model.Show(model.ShownNumber() - 1);
            break;
          case Key::kPageDown:
            if (model.shown != 0) model.Show(model.shown + 1);
            break;
          case Key::kHome:
            model.Show(1);
            break;
          case Key::kEnd:
            model.Show(0);
            break;
          case Key::kLetterZ:
            shift ? model.Redo() : model.Undo();
            break;
          case Key::kLetterY:
            model.Redo();
            break;
          // These leave the chart and the measure on show alone, and ExpectSame confirms it; the
          // cursor is not compared.
          case Key::kKeypad0:
          case Key::kSpace:
          case Key::kUp:
          case Key::kDown:
            break;
          default:
            model.Step(key, ctrl, cursor);
            break;
        }
      }
      ASSERT_NO_FATAL_FAILURE(ExpectSame(document_, model, "after a key"));
    }
    const Model end = model;
    // The model's stack sets the number of presses, so a document that recorded more or fewer
    // changes ends on another chart. Each step adds at most one entry, so up to 250 must be kept.
    while (!model.undo.empty()) {
      testing::PressKey(document_, Key::kLetterZ, {.ctrl = true});
      model.Undo();
    }
    ASSERT_NO_FATAL_FAILURE(ExpectSame(document_, model, "everything undone"));
    ASSERT_EQ(model.chart, start.chart);
    while (!model.redo.empty()) {
      testing::PressKey(document_, Key::kLetterY, {.ctrl = true});
      model.Redo();
    }
    ASSERT_NO_FATAL_FAILURE(ExpectSame(document_, model, "everything redone"));
    ASSERT_EQ(model.chart, end.chart);
  }
}

}  // namespace
}  // namespace quillforge
