// What "quillforge render" asks for: the chart, the picture to write, its columns, measures and
// scale.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quillforge {

struct RenderArguments {
  // Both as the file system names them.
  std::string chart;
  std::string out;
  // Not given: as many as make the picture about square, 16 measures a column at least.
  std::optional<int> columns;
  // The measures' numbers; not given: from measure 1, to the last one (the measure in progress).
  std::optional<std::int32_t> from;
  std::optional<std::int32_t> to;
  int scale = 1;
};

// The largest --scale and --columns.
inline constexpr int kLargestRenderScale = 8;
inline constexpr int kMostRenderColumns = 10'000;

extern const QString kRenderUsage;

// Reads the arguments after "render" (arguments[0] is the program's name, arguments[1]
// "render"); decoded holds the same arguments as Qt decoded them.
struct ParsedRender {
  std::optional<RenderArguments> arguments;
  bool help = false;
  QString error;  // one line: what is wrong and how the command is used
};
ParsedRender ParseRenderArguments(const std::vector<std::string>& arguments,
                                  const QStringList& decoded);

}  // namespace quillforge
