// The operation of each key, in its plain and its Ctrl form.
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

}  // namespace

void RunKeyCommand(Chart& chart, Key key, bool ctrl) {
  MeasureBuffer& measure = chart.measure;
  if (const std::optional<StepMask> mask = StepKeyMask(key)) {
    measure.PutStep(*mask, /*sixteenth=*/ctrl);
    return;
  }
  switch (key) {
    case Key::kBackspace:
      chart.UndoMeasure();
      break;
    case Key::kEnter:
      chart.CommitMeasure();
      break;
    case Key::kSpace:
    case Key::kDown:
    case Key::kKeypad0:
      ctrl ? measure.CursorNext16th() : measure.CursorNext8th();
      break;
    case Key::kUp:
      ctrl ? measure.CursorPrev16th() : measure.CursorPrev8th();
      break;
    case Key::kDelete:
      ctrl ? measure.ClearMeasure() : measure.PutStep(kNoArrow, /*sixteenth=*/false);
      break;
    default:
      break;
  }
}

}  // namespace quillforge
