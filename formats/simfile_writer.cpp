// The shared writer: a new file from its header tags and chart, and the song tags' values.
#include "formats/simfile_writer.h"

#include "formats/decimal_text.h"
#include "formats/format_writers.h"

namespace quillforge {

using namespace format_writers;

std::string_view SongTagName(SimfileFormat format, SongField field) {
  const bool dwi = format == SimfileFormat::kDwi;
  switch (field) {
    case SongField::kTitle:
      return "TITLE";
    case SongField::kArtist:
      return "ARTIST";
    case SongField::kMusic:
      return dwi ? "FILE" : "MUSIC";
    case SongField::kOffset:
      return dwi ? "GAP" : "OFFSET";
    case SongField::kBpm:
      return dwi ? "BPM" : "BPMS";
  }
  return "";
}

std::string SongTagValue(SimfileFormat format, SongField field, const SongSettings& song) {
  constexpr double kMillisecondsPerSecond = 1000;
  const bool dwi = format == SimfileFormat::kDwi;
  switch (field) {
    case SongField::kTitle:
      return song.title;
    case SongField::kArtist:
      return song.artist;
    case SongField::kMusic:
      return song.music;
    case SongField::kOffset:
      // The gap is how long the music plays before beat 0: the offset's opposite.
      return dwi ? FormatWholeNumber(-song.offset * kMillisecondsPerSecond)
                 : FormatSixDecimals(song.offset);
    case SongField::kBpm:
      return dwi ? FormatShortDecimal(song.bpm)
                 : FormatSixDecimals(0) + "=" + FormatSixDecimals(song.bpm);
  }
  return "";
}

namespace {

void AppendChart(std::string& out, SimfileFormat format, const SongSettings& song,
                 const std::vector<SongMeasure>& measures, std::string_view line_end) {
  switch (format) {
    case SimfileFormat::kSm:
      AppendSmChart(out, song, measures, line_end);
      break;
    case SimfileFormat::kSsc:
      AppendSscChart(out, song, measures, line_end);
      break;
    case SimfileFormat::kDwi:
      AppendDwiChart(out, song, measures, line_end);
      break;
  }
}

}  // namespace

std::string ChartText(SimfileFormat format, const SongSettings& song,
                      const std::vector<SongMeasure>& measures, std::string_view line_end) {
  std::string text;
  AppendChart(text, format, song, measures, line_end);
  return text;
}

std::string ChartLeadIn(SimfileFormat format, std::string_view line_end) {
  if (format == SimfileFormat::kDwi) return "";
  return std::string(line_end) + std::string(kChartComment) + std::string(line_end);
}

std::string SimfileText(SimfileFormat format, const SongSettings& song,
                        const std::vector<SongMeasure>& measures) {
  std::vector<HeaderTag> tags;
  switch (format) {
    case SimfileFormat::kSm:
      tags = SmHeaderTags(song);
      break;
    case SimfileFormat::kSsc:
      tags = SscHeaderTags(song);
      break;
    case SimfileFormat::kDwi:
      tags = DwiHeaderTags(song);
      break;
  }
  std::string text;
  for (const auto& [name, value] : tags) AppendTag(text, name, value, kCrLf);
  text += ChartLeadIn(format, kCrLf);
  AppendChart(text, format, song, measures, kCrLf);
  text += kCrLf;
  return text;
}

}  // namespace quillforge
