// Opening a chart of a .sm, .ssc or .dwi file in the window: the chart list, the report, the
// document.
#pragma once

#include <functional>
#include <string>

#include "document/chart_document.h"
#include "formats/simfile_import.h"

class QWidget;

namespace quillforge {

// Reads the simfile and picks its chart (by `pick` when given, the only one, or from the chart
// list "譜面の選択"), converts it, asks may_replace (the usual question when work is on screen),
// shows what was not kept exactly with OK / ｷｬﾝｾﾙ, and only then hands the chart to the
// document. True when the chart was replaced; a cancel anywhere changes nothing. Errors are
// thrown with the chart as it was.
bool ImportChartFile(QWidget* parent, ChartDocument& document, const std::string& path,
                     const ChartPick& pick, const std::function<bool()>& may_replace);

}  // namespace quillforge
