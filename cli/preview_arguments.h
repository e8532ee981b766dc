// What "quillforge preview" asks for: the chart, the WAV file to write, the measures and the song
// values given.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sound/play_speed.h"

namespace quillforge {

struct PreviewArguments {
  // Both as the file system names them.
  std::string chart;
  std::string out;
  // The measures' labels; what is not given comes from the chart (see RunPreviewCommand).
  std::optional<std::int32_t> from;
  std::optional<std::int32_t> to;
  // Each as given; --music relative to the current folder.
  std::optional<std::string> music;
  std::optional<double> bpm;
  std::optional<double> offset;
  // The play's speed in percent: 50, 60, ..., 100.
  int speed_percent = kFullSpeedPercent;
};

// The usage of the preview command, one line.
extern const QString kPreviewUsage;

// Reads the arguments after "preview" (arguments[0] is the program's name, arguments[1]
// "preview"); decoded holds the same arguments as Qt decoded them.
struct ParsedPreview {
  std::optional<PreviewArguments> arguments;
  bool help = false;
  QString error;  // one line: what is wrong and how the command is used
};
ParsedPreview ParsePreviewArguments(const std::vector<std::string>& arguments,
                                    const QStringList& decoded);

}  // namespace quillforge
