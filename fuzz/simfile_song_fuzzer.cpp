// Feeds arbitrary bytes to the song's timing reader as .sm, .ssc or .dwi (the first byte picks
// which): it refuses them with a message, or gives a song that can be played: at least one BPM,
// the first at beat 0, every BPM and stop above zero, both sorted by beat.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "formats/simfile_song.h"
#include "fuzz/simfile_input.h"

namespace {

using namespace quillforge;

bool Playable(const std::vector<BeatValue>& values) {
  return std::all_of(values.begin(), values.end(),
                     [](const BeatValue& each) { return each.value > 0; }) &&
         std::is_sorted(values.begin(), values.end(),
                        [](const BeatValue& a, const BeatValue& b) { return a.beat < b.beat; });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::optional<SimfileInput> input = SimfileInputOf(data, size);
  if (!input) return 0;
  const auto [format, text] = *input;
  SimfileSong song;
  try {
    song = ReadSimfileSong(ReadSimfileContents(text, format, "fuzz"), format, "fuzz");
  } catch (const SimfileError&) {
    return 0;
  }
  const SongTiming& timing = song.timing;
  if (timing.bpms.empty() || timing.bpms.front().beat != 0) std::abort();
  if (!Playable(timing.bpms) || !Playable(timing.stops)) std::abort();
  // The export reads the offset, and the BPM the play starts with, as the play does. (A .dwi's
  // BPM is its #BPM tag alone, which a #CHANGEBPM at beat 0 overrides in play.)
  const FileSongValues exported =
      SongValuesOf(ReadSimfileContents(text, format, "fuzz"), format);
  if (exported.Number(SongField::kOffset) != timing.offset) std::abort();
  const std::optional<double> bpm = exported.Number(SongField::kBpm);
  if (format != SimfileFormat::kDwi && bpm && *bpm != timing.bpms.front().value) std::abort();
  return 0;
}
