// The song a simfile describes, as the games play it: music, offset, BPMs and stops.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/beat_timing.h"
#include "formats/simfile_contents.h"
#include "formats/simfile_format.h"

namespace quillforge {

struct SimfileSong {
  std::string music;  // as written: relative to the simfile's folder; empty when none
  // Playable (MakePlayable): without a BPM tag the games play kBpmWithoutTempo.
  SongTiming timing{.offset = 0, .bpms = {{0, kBpmWithoutTempo}}, .stops = {}};
  // .ssc delays or warps, negative or zero BPMs, negative stops: left out of the timing.
  bool has_unplayed_timing = false;
  bool operator==(const SimfileSong&) const = default;
};

// "beat=value,beat=value,..." as written, the beats divided by beats_per_position; blank
// entries are skipped, as the games skip them. An entry that cannot be read is left out, and
// the first such is said in `fault` ("の「x」に「=」がありません"), for a reader that refuses it.
struct BeatValuesRead {
  std::vector<BeatValue> values;
  std::optional<std::string> fault;
};
BeatValuesRead ReadBeatValues(std::string_view text, double beats_per_position = 1);

// Reads the song tags: #MUSIC, #OFFSET, #BPMS, #STOPS (.ssc also #DELAYS and #WARPS); .dwi's
// #FILE, #GAP (milliseconds), #BPM, #CHANGEBPM and #FREEZE (positions in sixteenths, stops in
// milliseconds). A number that cannot be read throws SimfileError naming path and line.
// As `chart` plays, where one is given: each timing tag the chart has of its own (a .ssc
// chart's block may hold any of them) stands in for the song's of that name.
SimfileSong ReadSimfileSong(const SimfileContents& contents, SimfileFormat format,
                            const std::string& path, const SimfileChart* chart = nullptr);

}  // namespace quillforge
