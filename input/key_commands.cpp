// The operation of each key, in its plain and its Ctrl form, as a command for the document.
#include "input/key_commands.h"

#include <optional>

#include "model/step_mask.h"

namespace quillforge {
namespace {

// The keypad around 5 stands for the directions; each corner gives the two arrows beside it,
// + gives left and right, / down and up, and 5 empties the row.
std::optional<StepMask> StepKeyMask(Key key) {
  switch (key) {
    case Key::kKeypad1:
      return kLeft | kDown;
    case Key::kKeypad2:
      return kDown;
    case Key::kKeypad3:
      return kDown | kRight;
    case Key::kKeypad4:
      return kLeft;
    case Key::kKeypad5:
      return kNoArrow;
    case Key::kKeypad6:
      return kRight;
    case Key::kKeypad7:
      return kLeft | kUp;
    case Key::kKeypad8:
      return kUp;
    case Key::kKeypad9:
      return kUp | kRight;
    case Key::kKeypadAdd:
      return kLeft | kRight;
    case Key::kKeypadDivide:
      return kDown | kUp;
    default:
      return std::nullopt;
  }
}

// What the measure operation did: a change when the rows differ, else a cursor move or nothing.
EditorCommand FromTo(const MeasureBuffer& before, const MeasureBuffer& after, bool committed) {
  if (before.steps != after.steps) {
    MeasureEdit edit;
    edit.steps_before = PackSteps(before.steps);
    edit.steps_after = PackSteps(after.steps);
    edit.measure_no = before.measure_no;
    edit.cursor_before = static_cast<std::int8_t>(before.cursor_row);
    edit.cursor_after = static_cast<std::int8_t>(after.cursor_row);
    edit.committed = committed;
    return ChartEdit(std::move(edit));
  }
  if (before.cursor_row != after.cursor_row) {
    return CursorMove{static_cast<std::int8_t>(after.cursor_row)};
  }
  return std::monostate{};
}

EditorCommand ShowIfOther(const MeasureBuffer& shown, std::int32_t measure_no) {
  if (measure_no == shown.measure_no) return std::monostate{};
  return ShowMeasure{measure_no};
}

}  // namespace

EditorCommand CommandForKey(const MeasureBuffer& shown, std::int32_t in_progress_no, Key key,
                            KeyModifiers modifiers) {
  const bool ctrl = modifiers.ctrl;
  const bool committed = shown.measure_no < in_progress_no;
  MeasureBuffer after = shown;
  if (const std::optional<StepMask> mask = StepKeyMask(key)) {
    after.PutStep(*mask, /*sixteenth=*/ctrl);
    return FromTo(shown, after, committed);
  }
  switch (key) {
    case Key::kSpace:
    case Key::kDown:
    case Key::kKeypad0:
      ctrl ? after.CursorNext16th() : after.CursorNext8th();
      return FromTo(shown, after, committed);
    case Key::kUp:
      ctrl ? after.CursorPrev16th() : after.CursorPrev8th();
      return FromTo(shown, after, committed);
    case Key::kDelete:
      ctrl ? after.ClearMeasure() : after.PutStep(kNoArrow, /*sixteenth=*/false);
      return FromTo(shown, after, committed);
    case Key::kEnter:
    case Key::kKeypadEnter:
      // On a committed measure Enter moves on, so a run of measures can be retyped in one go.
      if (committed) return ShowMeasure{shown.measure_no + 1};
      return ChartEdit(CommitEdit{PackSteps(shown.steps), shown.measure_no,
                                  static_cast<std::int8_t>(shown.cursor_row)});
    case Key::kBackspace:
      // Nothing out of sight is taken back: on a committed measure it only returns.
      if (committed) return ShowMeasure{in_progress_no};
      return ChartEdit(TakeBackEdit{PackSteps(shown.steps), nullptr, shown.measure_no,
                                    static_cast<std::int8_t>(shown.cursor_row)});
    case Key::kPageUp:
      return shown.measure_no > 1 ? ShowIfOther(shown, shown.measure_no - 1)
                                  : EditorCommand(std::monostate{});
    case Key::kPageDown:
      return committed ? ShowIfOther(shown, shown.measure_no + 1) : EditorCommand(std::monostate{});
    case Key::kHome:
      return ShowIfOther(shown, 1);
    case Key::kEnd:
      return ShowIfOther(shown, in_progress_no);
    case Key::kLetterZ:
      if (!ctrl) return std::monostate{};
      if (modifiers.shift) return RedoCommand{};
      return UndoCommand{};
    case Key::kLetterY:
      return ctrl ? EditorCommand(RedoCommand{}) : EditorCommand(std::monostate{});
    default:
      return std::monostate{};
  }
}

}  // namespace quillforge
