// The import's file side: the size limit, full paths in messages, the chart file beside it.
#include "document/chart_import.h"

#include <cstdio>
#include <filesystem>

#include "model/chart.h"

#include "formats/tag_reader.h"
#include "storage/atomic_file_writer.h"
#include "storage/file_paths.h"
#include "storage/text_file_reader.h"

namespace quillforge {
namespace {

// Pads to at least three digits: 7 gives "#007" and 1234 gives "#1234". The longest 32-bit value,
// sign included, takes 11 characters, so it fits the buffer with the mark and the terminator.
std::string LineName(std::int32_t number) {
  char text[16];
  std::snprintf(text, sizeof text, "#%03d", static_cast<int>(number));
  return text;
}

}  // namespace

bool IsSimfileName(const std::string& path) {
  return FormatOfFileName(path).has_value();
}

SimfileForImport ReadSimfileForImport(const std::string& path) {
  SimfileForImport source;
  source.path = AbsolutePath(path);
  source.text = ReadUserFile<SimfileError>(path, kLargestChartFile);
  // A name with no simfile extension is read as .sm instead of being refused; a caller that minds
  // asks IsSimfileName first.
  source.listing = ListSingleCharts(
      source.text, FormatOfFileName(path).value_or(SimfileFormat::kSm), source.path);
  return source;
}

void WriteChartFile(const std::string& path, const ChartLines& lines) {
  WriteOutputFile(path, ChartFileText(lines));
}

// Only the last extension is swapped: "a/song.v2.sm" gives "a/song.v2.vlk". Whether that file
// already exists is not checked here.
std::string ImportedChartFile(const std::string& simfile_path) {
  return std::filesystem::path(simfile_path).replace_extension(".vlk").string();
}

std::string LossReport(const ImportLosses& losses) {
  // Without this return, an import that lost nothing would still report the heading of the line
  // list below.
  if (losses.None()) return {};
  std::string text;
  if (losses.holds > 0) {
    text += "ﾎｰﾙﾄﾞとﾛｰﾙ " + std::to_string(losses.holds) + " 個を始まりの矢印だけにしました";
    // These are part of the holds count above, not added to it.
    if (losses.unended_holds > 0) {
      text += " (終わりのないもの " + std::to_string(losses.unended_holds) + " 個を含む)";
    }
    text += "\n";
  }
  if (losses.dropped > 0) {
    text += "ﾏｲﾝなど矢印でない音符 " + std::to_string(losses.dropped) + " 個を除きました";
    if (losses.lone_ends > 0) {
      text += " (始まりのないﾎｰﾙﾄﾞの終わり " + std::to_string(losses.lone_ends) + " 個を含む)";
    }
    text += "\n";
  }
  if (losses.moved > 0) {
    text += "16分の行にない音符 " + std::to_string(losses.moved) +
            " 個を一番近い16分の行に移しました\n";
  }
  text += "最初の脚譜行:";
  // Piece by piece: GCC 12 at -O3 misreads " " + a string as an overlapping copy.
  for (const std::int32_t line : losses.first_lines) {
    text += ' ';
    text += LineName(line);
  }
  text += "\n";
  return text;
}

}  // namespace quillforge
