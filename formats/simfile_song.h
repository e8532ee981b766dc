// The song a simfile describes, as the games play it: music, offset, BPMs and stops.
#pragma once

#include <string>
#include <vector>

#include "formats/simfile_contents.h"
#include "formats/simfile_format.h"

namespace quillforge {

// A value that takes effect at a beat: a BPM, or a stop's length in seconds.
struct BeatValue {
  double beat = 0;
  double value = 0;
  bool operator==(const BeatValue&) const = default;
};

struct SimfileSong {
  std::string music;  // as written: relative to the simfile's folder; empty when none
  double offset = 0;  // seconds, as .sm's #OFFSET (.dwi's #GAP turned round)
  // Sorted by beat; the first BPM holds from beat 0 whatever beat it names. Without a BPM tag
  // the games play 60 BPM.
  std::vector<BeatValue> bpms{{0, 60}};
  std::vector<BeatValue> stops;  // beats and seconds, sorted by beat
  // .ssc delays or warps, negative or zero BPMs, negative stops: left out of bpms and stops.
  bool has_unplayed_timing = false;
  bool operator==(const SimfileSong&) const = default;
};

// Reads the song tags: #MUSIC, #OFFSET, #BPMS, #STOPS (.ssc also #DELAYS and #WARPS); .dwi's
// #FILE, #GAP (milliseconds), #BPM, #CHANGEBPM and #FREEZE (positions in sixteenths, stops in
// milliseconds). A number that cannot be read throws SimfileError naming path and line.
// As `chart` plays, where one is given: each timing tag the chart has of its own (a .ssc
// chart's block may hold any of them) stands in for the song's of that name.
SimfileSong ReadSimfileSong(const SimfileContents& contents, SimfileFormat format,
                            const std::string& path, const SimfileChart* chart = nullptr);

}  // namespace quillforge
