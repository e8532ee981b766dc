// A key released in the window, as the window passes it on: its command, performed.
#pragma once

#include "document/chart_document.h"
#include "input/key_commands.h"

namespace quillforge::testing {

inline void PressKey(ChartDocument& document, Key key, KeyModifiers modifiers = {}) {
  document.Perform(
      CommandForKey(document.shown_measure(), document.chart().measure.measure_no, key, modifiers));
}

}  // namespace quillforge::testing
