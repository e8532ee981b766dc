// Opening a file into the document from start to end: a chart file, or the chart of a .sm, .ssc
// or .dwi file; the window's dialogs only answer its questions.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "formats/simfile_import.h"

namespace quillforge {

class ChartDocument;

// What an open asks; a cancel anywhere changes nothing.
class OpenQuestions {
 public:
  virtual ~OpenQuestions() = default;
  // Which chart of the simfile to open, each shown as "Hard 8  description"; nothing for a
  // cancel.
  virtual std::optional<std::size_t> ChooseChart(const std::vector<std::string>& charts) = 0;
  // Whether the work on screen may be replaced.
  virtual bool MayReplace() = 0;
  // What the chart brought in cannot hold exactly: true opens it all the same.
  virtual bool ConfirmLosses(const std::string& report) = 0;
};

// A chart file opens after MayReplace when the chart holds work. A simfile is read and its chart
// picked (by `pick` when given, the only one, or the user's choice), converted, then MayReplace
// when the chart holds work, then what was not kept exactly is confirmed, and only then the
// document takes it. True when the chart was replaced. Errors are thrown with the chart as it
// was.
bool OpenFile(ChartDocument& document, const std::string& path, OpenQuestions& questions,
              const ChartPick& pick = {});

}  // namespace quillforge
