// The song's timing tags, read strictly: a number the games would guess at is refused.
#include "formats/simfile_song.h"

#include <algorithm>
#include <iterator>

#include "formats/decimal_text.h"
#include "model/plain_text.h"

namespace quillforge {
namespace {

constexpr double kMillisecondsPerSecond = 1000;
constexpr double kSixteenthsPerBeat = 4;

struct Timing {
  const SimfileContents& contents;
  const std::string& path;
  const SimfileChart* chart;

  // The chart's own tag of that name ahead of the song's: the last one, as for the song's.
  const Tag* Find(std::string_view name) const {
    if (chart != nullptr) {
      if (const Tag* own = contents.ChartTag(*chart, name)) return own;
    }
    return contents.SongTag(name);
  }

  [[noreturn]] void Fail(const Tag& tag, std::string_view what) const {
    throw SimfileError(
        FileLineMessage(path, static_cast<std::size_t>(tag.line), "#" + tag.name + " " + std::string(what)));
  }

  double Number(const Tag& tag, std::string_view text) const {
    const std::optional<double> value = ParseDecimal(TrimBlanks(text));
    if (!value) Fail(tag, "の数「" + std::string(TrimBlanks(text)) + "」を読めません");
    return *value;
  }

  // "beat=value,beat=value,..."; blank entries are skipped, as the games skip them.
  std::vector<BeatValue> Pairs(const Tag& tag, double beats_per_position) const {
    std::vector<BeatValue> pairs;
    std::string_view rest = tag.values[0].text;
    for (;;) {
      const std::size_t comma = rest.find(',');
      const std::string_view entry = TrimBlanks(rest.substr(0, comma));
      if (!entry.empty()) {
        const std::size_t equals = entry.find('=');
        if (equals == std::string_view::npos) {
          Fail(tag, "の「" + std::string(entry) + "」に「=」がありません");
        }
        pairs.push_back({Number(tag, entry.substr(0, equals)) / beats_per_position,
                         Number(tag, entry.substr(equals + 1))});
      }
      if (comma == std::string_view::npos) break;
      rest.remove_prefix(comma + 1);
    }
    std::stable_sort(pairs.begin(), pairs.end(),
                     [](const BeatValue& a, const BeatValue& b) { return a.beat < b.beat; });
    return pairs;
  }
};

bool HasEntries(const Tag* tag) {
  return tag != nullptr && !TrimBlanks(tag->values[0].text).empty();
}

// Keeps the values that can be played, those above zero, and notes when a BPM of zero or less
// or a negative stop (the games' warps) is left out; a stop of zero is nothing to play.
std::vector<BeatValue> Playable(std::vector<BeatValue> values, bool zero_plays_nothing,
                                SimfileSong& song) {
  const auto unplayed = std::stable_partition(
      values.begin(), values.end(), [](const BeatValue& each) { return each.value > 0; });
  for (auto each = unplayed; each != values.end(); ++each) {
    if (each->value < 0 || !zero_plays_nothing) song.has_unplayed_timing = true;
  }
  values.erase(unplayed, values.end());
  return values;
}

}  // namespace

SimfileSong ReadSimfileSong(const SimfileContents& contents, SimfileFormat format,
                            const std::string& path, const SimfileChart* chart) {
  const Timing timing{contents, path, chart};
  const bool dwi = format == SimfileFormat::kDwi;
  SimfileSong song;
  if (const Tag* music = contents.SongTag(dwi ? "FILE" : "MUSIC")) {
    song.music = std::string(TrimBlanks(music->values[0].text));
  }
  if (const Tag* offset = timing.Find(dwi ? "GAP" : "OFFSET")) {
    const double value = timing.Number(*offset, offset->values[0].text);
    song.offset = dwi ? -value / kMillisecondsPerSecond : value;
  }

  std::vector<BeatValue> bpms;
  std::vector<BeatValue> stops;
  if (dwi) {
    if (const Tag* bpm = timing.Find("BPM")) bpms.push_back({0, timing.Number(*bpm, bpm->values[0].text)});
    if (const Tag* changes = timing.Find("CHANGEBPM")) {
      const std::vector<BeatValue> more = timing.Pairs(*changes, kSixteenthsPerBeat);
      bpms.insert(bpms.end(), more.begin(), more.end());
    }
    if (const Tag* freezes = timing.Find("FREEZE")) {
      for (BeatValue freeze : timing.Pairs(*freezes, kSixteenthsPerBeat)) {
        freeze.value /= kMillisecondsPerSecond;
        stops.push_back(freeze);
      }
    }
  } else {
    if (const Tag* tag = timing.Find("BPMS")) bpms = timing.Pairs(*tag, 1);
    if (const Tag* tag = timing.Find("STOPS")) stops = timing.Pairs(*tag, 1);
    if (format == SimfileFormat::kSsc && (HasEntries(timing.Find("DELAYS")) ||
                                          HasEntries(timing.Find("WARPS")))) {
      song.has_unplayed_timing = true;
    }
  }
  bpms = Playable(std::move(bpms), /*zero_plays_nothing=*/false, song);
  // The song is played from beat 0: the BPM in force there is the last one given at or before
  // it (.dwi's own BPM comes first of those at 0); earlier ones never sound. Without one, the
  // first BPM holds from beat 0.
  std::stable_sort(bpms.begin(), bpms.end(),
                   [](const BeatValue& a, const BeatValue& b) { return a.beat < b.beat; });
  const auto after_zero = std::find_if(bpms.begin(), bpms.end(),
                                       [](const BeatValue& each) { return each.beat > 0; });
  if (after_zero != bpms.begin()) bpms.erase(bpms.begin(), std::prev(after_zero));
  if (!bpms.empty()) {
    bpms.front().beat = 0;
    song.bpms = std::move(bpms);
  }
  song.stops = Playable(std::move(stops), /*zero_plays_nothing=*/true, song);
  return song;
}

}  // namespace quillforge
