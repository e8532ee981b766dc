// What an existing file holds, as far as an export is concerned: its song tags and its charts.
#pragma once

#include <array>
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/difficulty.h"
#include "formats/simfile_format.h"
#include "formats/song_settings.h"
#include "formats/tag_reader.h"

namespace quillforge {

// One chart of the file, of whatever steps type.
struct SimfileChart {
  std::string steps_type;  // "dance-single", "dance-double", ... (.dwi: from the tag's name)
  std::string difficulty;  // as written, blanks taken off
  std::string meter;       // as written, blanks taken off
  // From the chart's first "#" to just after its last ";": the #NOTES tag in .sm, the
  // #NOTEDATA block up to its #NOTES tag in .ssc, the #SINGLE (or other) tag in .dwi.
  std::size_t begin = 0;
  std::size_t end = 0;
  // Its tags, indexes into SimfileContents::tags from first to last: one tag, or the block.
  std::size_t first_tag = 0;
  std::size_t last_tag = 0;
  int line = 1;  // of its first "#"

  // Whether this is the chart an export of `difficulty` replaces: dance-single, and a name
  // that the games read as that difficulty.
  bool IsDanceSingle(Difficulty difficulty) const;
  // Whether it is a dance-single chart at all.
  bool IsDanceSingle() const;
};

struct SimfileContents {
  std::vector<Tag> tags;
  std::vector<SimfileChart> charts;
  // The song tags: those before the first chart in .ssc, every tag outside the charts in .sm
  // and .dwi; indexes into tags.
  std::vector<std::size_t> song_tags;
  // Where new song tags go: just after the last tag before the first chart; without such a tag,
  // at the start of the text (after a byte-order mark).
  std::size_t song_tags_end = 0;
  bool song_tags_end_follows_tag = false;

  // The chart an export of this difficulty replaces: the first dance-single chart of it.
  const SimfileChart* ChartOf(Difficulty difficulty) const;
  // The song tag of this name (any case) that the games use: the last one; nothing if absent.
  const Tag* SongTag(std::string_view name) const;
  // The same inside the chart's block; nothing for a chart of one tag.
  const Tag* ChartTag(const SimfileChart& chart, std::string_view name) const;
  // The tag of this name a chart plays with: a timing tag the chart has of its own (a .ssc
  // chart's block may hold any) stands in for the song's, tag by tag. No chart: the song's.
  const Tag* PlayedTag(const SimfileChart* chart, std::string_view name) const;
};

// Reads the tags and checks what an export relies on: in .sm each #NOTES tag has its six
// fields; in .ssc each #NOTEDATA is closed by a #NOTES tag and no #NOTES stands outside one; in
// .dwi each #SINGLE tag has difficulty, meter and steps. Throws SimfileError naming path and
// the line.
SimfileContents ReadSimfileContents(std::string_view text, SimfileFormat format,
                                    const std::string& path);

// Each song field as a file has it, read by its row: an absent text tag reads as empty, an
// absent number as its row says (the offset 0, the song list's part from 0 for 12 s). The BPM is
// the one a play starts with.
struct SongFieldValues {
  SongSettings song;
  // Whether the file gives the field a value: not where its tag cannot be read, nor where the
  // games have nothing to go by without it (the BPM).
  std::array<bool, kSongFieldCount> known{};
  // A number field's value where the file gives one.
  std::optional<double> Number(SongField field) const;
};

// The song as the file has it, read as the games read it, for proposing the export's settings
// and for telling which song tags the export changes.
struct FileSongValues : SongFieldValues {
  // The meter of the first dance-single chart of each difficulty, where it is a number 1..99.
  std::map<Difficulty, int> meters;
  // The fields as the first dance-single chart of each difficulty plays them, where it has
  // timing of its own.
  std::map<Difficulty, SongFieldValues> played_by;

  // The values as the chart of this difficulty plays: its own timing where it has it.
  FileSongValues PlayedBy(Difficulty difficulty) const;
};

// The song's fields as the chart plays them (none: the song's): each field of the timing from
// the chart's own tag where it has one (PlayedTag), the others from the song's tags.
FileSongValues SongValuesOf(const SimfileContents& contents, SimfileFormat format,
                            const SimfileChart* chart = nullptr);

}  // namespace quillforge
