// The chart file reader: the line grammar's faults as the user reads them, and the file access.
#include "storage/chart_file_reader.h"

#include "model/plain_text.h"
#include "storage/file_paths.h"

namespace quillforge {
namespace {

// Gives only the reason; ParseChartFileText puts it together with the path and line number through
// FileLineMessage.
const char* FaultText(MeasureLineFault fault) {
  switch (fault) {
    case MeasureLineFault::kNoHash:
      return "行が # で始まっていません";
    case MeasureLineFault::kNoNumber:
      return "# の後に小節番号がありません";
    case MeasureLineFault::kNumberOutOfRange:
      return "小節番号は 1 から 2147483647 まででなければなりません";
    case MeasureLineFault::kNoColon:
      return "小節番号の後に : がありません";
    case MeasureLineFault::kBadStepCount:
      return "ｽﾃｯﾌﾟは 4, 8, 16 桁のいずれかでなければなりません";
    case MeasureLineFault::kBadStepChar:
      return "ｽﾃｯﾌﾟに16進数でない文字があります";
  }
  return "";
}

}  // namespace

ChartLines ParseChartFileText(std::string_view text, const std::string& path) {
  // Must come before the loop, or the mark would count as part of the first line's text.
  text.remove_prefix(ByteOrderMarkLength(text));
  ChartLines lines;
  std::size_t line_number = 0;
  while (!text.empty()) {
    // Counted before empty lines are skipped, so the number matches what an editor shows.
    ++line_number;
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // Without a final LF the rest is the last line; end + 1 would wrap to 0 there and the loop
    // would never finish.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    // Drops one CR at most, so a bare CR LF becomes empty and is skipped below.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) continue;
    const auto decoded = DecodeMeasureLine(line);
    if (const auto* fault = std::get_if<MeasureLineFault>(&decoded)) {
      throw ChartFileError(FileLineMessage(path, line_number, FaultText(*fault)));
    }
    // Decoding serves only as the check; the line's own text is stored.
    lines.emplace_back(line);
  }
  return lines;
}

ChartLines ReadChartFile(const std::string& path) {
  return ParseChartFileText(ReadUserFile<ChartFileError>(path, kLargestChartFile),
                            AbsolutePath(path));
}

}  // namespace quillforge
