// Feeds arbitrary bytes to the strict simfile reader as .sm, .ssc or .dwi (the first byte picks
// which): it either refuses them with a message, or the reader takes what the export merged into
// them, that reads back as exported, and a second export changes nothing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "formats/simfile_contents.h"
#include "formats/simfile_merge.h"
#include "formats/song_changes.h"

namespace {

using namespace quillforge;

const std::vector<SongMeasure>& Measures() {
  static const std::vector<SongMeasure> measures =
      SongMeasuresFromChartLines({"#001:1000", "#003:0000000000000007"});
  return measures;
}

SongSettings Song(std::uint8_t pick) {
  SongSettings song;
  song.title = "Fuzz";
  song.artist = pick & 8 ? "桜 / <A>" : "";
  song.music = "fuzz.ogg";
  song.bpm = 150.5;
  song.offset = pick & 16 ? -0.25 : 0;
  song.difficulty = kDifficulties[(pick >> 5) % kDifficulties.size()];
  song.meter = 7;
  return song;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const SimfileFormat format = data[0] % 3 == 0   ? SimfileFormat::kSm
                               : data[0] % 3 == 1 ? SimfileFormat::kSsc
                                                  : SimfileFormat::kDwi;
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  SimfileContents contents;
  try {
    contents = ReadSimfileContents(text, format, "fuzz");
  } catch (const SimfileError&) {
    return 0;
  }
  SongValuesOf(contents, format);

  const SongSettings song = Song(data[0]);
  const std::string once = MergedSimfileText(text, contents, format, song, Measures());
  // The reader must take what the export wrote, or a second export would refuse the file.
  const SimfileContents merged = ReadSimfileContents(once, format, "fuzz");
  const FileSongValues read = SongValuesOf(merged, format);
  // The file now says what the export said, as precisely as the format writes it.
  if (!ChangedSongFields(&read, format, song).empty()) std::abort();
  if (read.meters.count(song.difficulty) == 0 || read.meters.at(song.difficulty) != song.meter) {
    std::abort();
  }
  if (MergedSimfileText(once, merged, format, song, Measures()) != once) std::abort();
  return 0;
}
