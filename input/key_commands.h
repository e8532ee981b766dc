// What each released key does to the chart.
#pragma once

#include "input/key.h"
#include "model/chart.h"

namespace quillforge {

// Runs the key's one operation in its plain or Ctrl form; Key::kOther does nothing. The caller
// repaints afterwards, for every key.
void RunKeyCommand(Chart& chart, Key key, bool ctrl);

}  // namespace quillforge
