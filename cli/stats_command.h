// Running "quillforge stats": the chart's figures, as lines to read or as one JSON object.
#pragma once

#include <cstdio>
#include <string>

#include "cli/stats_arguments.h"
#include "overview/chart_figures.h"

namespace quillforge {

// What a figure that needs the song's timing says without it; why is said on standard error.
inline constexpr const char* kUnknownTimingText = "不明 (曲の時間がわかりません)";

// The figures as lines, one a figure.
std::string FiguresText(const ChartFigures& figures);
// The figures as one JSON object with the keys measures, steps, rows, jumps, hands, seconds,
// peak_nps, median_nps, breakdown and stream_measures; null for a figure that is not known.
std::string FiguresJson(const ChartFigures& figures);

// Opens the chart as the window would, counts its figures by its song's timing and prints them.
// A song that cannot be read leaves the length and the rates unknown: said on errors too, and
// the status stays 0. Returns 1 when the chart cannot be read, with the message on errors.
int RunStatsCommand(const StatsArguments& arguments, std::FILE* out, std::FILE* errors);

}  // namespace quillforge
