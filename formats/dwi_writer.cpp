// The .dwi layout: song tags and the #SINGLE tag, one character an eighth or sixteenth note.
#include <array>

#include "formats/format_writers.h"
#include "formats/simfile_writer.h"
#include "formats/song_field_table.h"

namespace quillforge::format_writers {
namespace {

// The panel character for no arrow, one arrow or two arrows, by step mask (1 left, 2 down,
// 4 up, 8 right); 0 where three or four arrows need a "<...>" group.
constexpr std::array<char, 16> kPanels{'0', '4', '2', '1', '8', '7', 'A', 0,
                                       '6', 'B', '3', 0,   '9', 0,   0,   0};
// The single arrows in column order, for the characters of a "<...>" group.
constexpr std::array<StepMask, 4> kArrows{kLeft, kDown, kUp, kRight};

void AppendRow(std::string& out, StepMask mask) {
  mask &= 0xF;
  if (kPanels[mask] != 0) {
    out += kPanels[mask];
    return;
  }
  // Never a "0" inside the group: the main engine would read it as an old 192nd marker.
  out += '<';
  for (const StepMask arrow : kArrows) {
    if (mask & arrow) out += kPanels[arrow];
  }
  out += '>';
}

// Eight characters an eighth note each, or "(" sixteen sixteenth notes ")".
void AppendMeasure(std::string& out, const SongMeasure& measure) {
  if (measure.rows == kRowsPerMeasure) {
    out += '(';
    for (const std::uint8_t mask : measure.steps) AppendRow(out, mask);
    out += ')';
    return;
  }
  for (int row = 0; row < kRowsPerMeasure; row += 2) AppendRow(out, measure.steps[row]);
}

}  // namespace

std::vector<HeaderTag> DwiHeaderTags(const SongSettings& song) {
  constexpr SimfileFormat kDwi = SimfileFormat::kDwi;
  std::vector<HeaderTag> tags{
      {"TITLE", SongTagValue(kDwi, SongField::kTitle, song)},
      {"ARTIST", SongTagValue(kDwi, SongField::kArtist, song)},
      {"FILE", SongTagValue(kDwi, SongField::kMusic, song)},
      {"BPM", SongTagValue(kDwi, SongField::kBpm, song)},
      {"GAP", SongTagValue(kDwi, SongField::kOffset, song)},
  };
  // The song list's part only where it is not what a file without the tags holds: the layout
  // of a new .dwi stays the short one its readers know.
  for (const SongField field : {SongField::kSampleStart, SongField::kSampleLength}) {
    const std::string value = SongTagValue(kDwi, field, song);
    if (value != FormOf(kDwi, field).write(*RowOf(field).when_missing.value)) {
      tags.emplace_back(SongTagName(kDwi, field), value);
    }
  }
  return tags;
}

void AppendDwiChart(std::string& out, const SongSettings& song,
                    const std::vector<SongMeasure>& measures, std::string_view line_end) {
  out += "#SINGLE:";
  out += DwiDifficultyName(song.difficulty);
  out += ':';
  out += std::to_string(song.meter);
  out += ':';
  out += line_end;
  // One measure a line; readers take no notice of the line ends between steps.
  out.reserve(out.size() + measures.size() * (18 + line_end.size()));
  for (const SongMeasure& measure : measures) {
    AppendMeasure(out, measure);
    out += line_end;
  }
  out += ';';
}

}  // namespace quillforge::format_writers
