// The .sm layout: the reference engine's song tags and its indented #NOTES tag.
#include <algorithm>
#include <array>

#include "formats/decimal_text.h"
#include "formats/format_writers.h"
#include "formats/simfile_writer.h"

namespace quillforge::format_writers {
namespace {

constexpr int kRadarValuesPerPlayer = 11;
constexpr int kPlayers = 2;
// The reference engine writes each #NOTES field on its own line after five spaces.
constexpr std::string_view kFieldIndent = "     ";
// The preview of the music in the song list: from its start, for the engine's usual 12 s.
constexpr double kSampleStart = 0;
constexpr double kSampleLength = 12;

// The row of four columns (left, down, up, right) for each step mask: "1" for a tap.
constexpr std::array<std::array<char, 4>, 16> kRows = [] {
  std::array<std::array<char, 4>, 16> rows{};
  for (int mask = 0; mask < 16; ++mask) {
    for (int column = 0; column < 4; ++column) {
      rows[mask][column] = (mask >> column) & 1 ? '1' : '0';
    }
  }
  return rows;
}();

void AppendField(std::string& out, std::string_view value, std::string_view line_end) {
  out += kFieldIndent;
  out += value;
  out += ':';
  out += line_end;
}

}  // namespace

std::string ZeroRadarValues() {
  std::string values;
  for (int i = 0; i < kRadarValuesPerPlayer * kPlayers; ++i) {
    if (i > 0) values += ',';
    values += FormatSixDecimals(0);
  }
  return values;
}

void AppendNoteRows(std::string& out, const std::vector<SongMeasure>& measures,
                    std::string_view line_end) {
  // Sized once and filled by plain copies: a long chart is written in one pass.
  const std::size_t row_size = kRows[0].size() + line_end.size();
  std::size_t size = 0;
  for (const SongMeasure& measure : measures) {
    size += static_cast<std::size_t>(measure.rows) * row_size;
  }
  if (!measures.empty()) size += (measures.size() - 1) * (1 + line_end.size());
  const std::size_t at = out.size();
  out.resize(at + size);
  char* next = out.data() + at;
  bool first = true;
  for (const SongMeasure& measure : measures) {
    if (!first) {
      *next++ = ',';
      next = std::copy(line_end.begin(), line_end.end(), next);
    }
    first = false;
    const int stride = kRowsPerMeasure / measure.rows;
    for (int row = 0; row < kRowsPerMeasure; row += stride) {
      const std::array<char, 4>& columns = kRows[measure.steps[row] & 0xF];
      next = std::copy(columns.begin(), columns.end(), next);
      next = std::copy(line_end.begin(), line_end.end(), next);
    }
  }
}

std::vector<HeaderTag> SmHeaderTags(const SongSettings& song) {
  constexpr SimfileFormat kSm = SimfileFormat::kSm;
  return {
      {"TITLE", SongTagValue(kSm, SongField::kTitle, song)},
      {"SUBTITLE", ""},
      {"ARTIST", SongTagValue(kSm, SongField::kArtist, song)},
      {"TITLETRANSLIT", ""},
      {"SUBTITLETRANSLIT", ""},
      {"ARTISTTRANSLIT", ""},
      {"GENRE", ""},
      {"CREDIT", ""},
      {"BANNER", ""},
      {"BACKGROUND", ""},
      {"LYRICSPATH", ""},
      {"CDTITLE", ""},
      {"MUSIC", SongTagValue(kSm, SongField::kMusic, song)},
      {"OFFSET", SongTagValue(kSm, SongField::kOffset, song)},
      {"SAMPLESTART", FormatSixDecimals(kSampleStart)},
      {"SAMPLELENGTH", FormatSixDecimals(kSampleLength)},
      {"SELECTABLE", "YES"},
      {"BPMS", SongTagValue(kSm, SongField::kBpm, song)},
      {"STOPS", ""},
  };
}

void AppendSmChart(std::string& out, const SongSettings& song,
                   const std::vector<SongMeasure>& measures, std::string_view line_end) {
  out += "#NOTES:";
  out += line_end;
  AppendField(out, "dance-single", line_end);
  AppendField(out, "", line_end);  // the description
  AppendField(out, DifficultyName(song.difficulty), line_end);
  AppendField(out, std::to_string(song.meter), line_end);
  AppendField(out, ZeroRadarValues(), line_end);
  AppendNoteRows(out, measures, line_end);
  out += ';';
}

}  // namespace quillforge::format_writers
