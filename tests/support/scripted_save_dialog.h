// A save dialog that gives the same answer every time it runs, for tests and benchmarks.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "document/chart_document.h"
#include "model/save_services.h"

namespace quillforge::testing {

class ScriptedSaveDialog : public SaveFileDialog {
 public:
  // A path confirms that path; nothing stands for a cancelled dialog.
  explicit ScriptedSaveDialog(std::optional<std::string> answer) : answer_(std::move(answer)) {}
  std::optional<std::string> Execute() override {
    ++runs;
    return answer_;
  }
  int runs = 0;

 private:
  std::optional<std::string> answer_;
};

// A save as the window makes it: the line appended, the dialog asked, the file written when one
// was chosen.
inline void SaveThrough(ChartDocument& document, SaveFileDialog& dialog) {
  document.AppendLineForSave();
  if (const std::optional<std::string> path = dialog.Execute()) document.Save(*path);
}

}  // namespace quillforge::testing
