// The .sm layout: the reference engine's song tags and its indented #NOTES tag.
#include <algorithm>
#include <array>
#include <cstring>

#include "formats/decimal_text.h"
#include "formats/format_writers.h"
#include "formats/simfile_writer.h"

namespace quillforge::format_writers {
namespace {

constexpr int kRadarValuesPerPlayer = 11;
constexpr int kPlayers = 2;
// The reference engine writes each #NOTES field on its own line after five spaces.
constexpr std::string_view kFieldIndent = "     ";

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

void AppendTag(std::string& out, std::string_view name, std::string_view value,
               std::string_view line_end) {
  out += '#';
  out += name;
  out += ':';
  out += value;
  out += ';';
  out += line_end;
}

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
  // Each row with its line end, padded to eight bytes, so that a row is one eight-byte copy.
  constexpr std::size_t kRowCopy = 8;
  const std::size_t row_size = kRows[0].size() + line_end.size();
  std::array<std::array<char, kRowCopy>, 16> rows{};
  for (std::size_t mask = 0; mask < rows.size(); ++mask) {
    std::copy(kRows[mask].begin(), kRows[mask].end(), rows[mask].begin());
    std::copy(line_end.begin(), line_end.end(), rows[mask].begin() + kRows[mask].size());
  }
  std::size_t size = 0;
  for (const SongMeasure& measure : measures) size += measure.rows * row_size;
  if (!measures.empty()) size += (measures.size() - 1) * (1 + line_end.size());
  // Sized once, with room for the last copy's padding, and filled in one pass.
  const std::size_t at = out.size();
  out.resize(at + size + kRowCopy);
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
      std::memcpy(next, rows[measure.steps[row] & 0xF].data(), kRowCopy);
      next += row_size;
    }
  }
  out.resize(at + size);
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
      {"SAMPLESTART", SongTagValue(kSm, SongField::kSampleStart, song)},
      {"SAMPLELENGTH", SongTagValue(kSm, SongField::kSampleLength, song)},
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
  AppendField(out, DifficultyNameIn(SimfileFormat::kSm, song.difficulty), line_end);
  AppendField(out, std::to_string(song.meter), line_end);
  AppendField(out, ZeroRadarValues(), line_end);
  AppendNoteRows(out, measures, line_end);
  out += ';';
}

}  // namespace quillforge::format_writers
