// A key released in the window, as the window passes it on: the action the default layout binds
// to it, performed on the document.
#pragma once

#include <optional>

#include "document/chart_document.h"
#include "input/key_commands.h"
#include "keys/key_bindings.h"

namespace quillforge::testing {

inline void PressKey(ChartDocument& document, Key key, KeyModifiers modifiers = {}) {
  const std::optional<Action> action = ActionForKey(DefaultKeyBindings(), key, modifiers);
  if (!action) return;
  document.Perform(
      CommandForAction(document.shown_measure(), document.chart().measure.measure_no, *action));
}

}  // namespace quillforge::testing
