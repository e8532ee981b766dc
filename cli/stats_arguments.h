// What "quillforge stats" asks for: the chart, and whether its figures come as one JSON object.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <string>
#include <vector>

namespace quillforge {

struct StatsArguments {
  std::string chart;  // as the file system names it
  bool json = false;
};

extern const QString kStatsUsage;

// Reads the arguments after "stats", as ParseRenderArguments does after "render".
struct ParsedStats {
  std::optional<StatsArguments> arguments;
  bool help = false;
  QString error;
};
ParsedStats ParseStatsArguments(const std::vector<std::string>& arguments,
                                const QStringList& decoded);

}  // namespace quillforge
