// The song's timing tags, read strictly: a number the games would guess at is refused.
#include "formats/simfile_song.h"

#include "formats/decimal_text.h"
#include "formats/simfile_writer.h"
#include "formats/song_field_table.h"
#include "model/plain_text.h"

namespace quillforge {
namespace {

// Turns a simfile's tags into music, offset, BPMs and stops. ReadSimfileSong looks up each timing
// tag through Timing, converts .dwi positions and lengths to beats and seconds, and passes the
// collected lists to MakePlayable, whose result becomes the song's timing. ReadBeatValues records
// a fault instead of throwing, and Timing::Pairs turns that fault into a SimfileError with the
// path and the tag's line.
constexpr double kMillisecondsPerSecond = 1000;
constexpr double kSixteenthsPerBeat = 4;

std::string Quoted(std::string_view text) {
  return "「" + std::string(text) + "」";
}

// Holds references to contents and path, so it must not outlive the call that made it. A null
// chart means the song is read without any chart's own tags.
struct Timing {
  const SimfileContents& contents;
  const std::string& path;
  const SimfileChart* chart;

  const Tag* Find(std::string_view name) const { return contents.PlayedTag(chart, name); }

  [[noreturn]] void Fail(const Tag& tag, std::string_view what) const {
    throw SimfileError(
        FileLineMessage(path, static_cast<std::size_t>(tag.line), "#" + tag.name + " " + std::string(what)));
  }

  // A song field's number as its row reads it in this format.
  double Field(const Tag& tag, SimfileFormat format, SongField field) const {
    const std::string_view text = TrimBlanks(tag.values[0].text);
    const std::optional<double> value = FormOf(format, field).read(text);
    if (!value) Fail(tag, "の数" + Quoted(text) + "を読めません");
    return *value;
  }

  // One bad entry refuses the whole tag, even though the readable entries were collected. The line
  // reported is the tag's, not the entry's.
  std::vector<BeatValue> Pairs(const Tag& tag, double beats_per_position) const {
    BeatValuesRead read = ReadBeatValues(tag.values[0].text, beats_per_position);
    if (read.fault) Fail(tag, *read.fault);
    return std::move(read.values);
  }
};

// A tag that is present but blank counts as absent, so an empty #DELAYS or #WARPS does not mark
// the song.
bool HasEntries(const Tag* tag) {
  return tag != nullptr && !TrimBlanks(tag->values[0].text).empty();
}

}  // namespace

BeatValuesRead ReadBeatValues(std::string_view text, double beats_per_position) {
  BeatValuesRead read;
  // Keeps only the first fault; the loop goes on, so readable entries after a bad one are still
  // collected.
  const auto fail = [&](std::string fault) {
    if (!read.fault) read.fault = std::move(fault);
  };
  std::string_view rest = text;
  for (;;) {
    const std::size_t comma = rest.find(',');
    // Without a comma, find gives npos and substr takes all that is left, so the last entry needs
    // no case of its own.
    const std::string_view entry = TrimBlanks(rest.substr(0, comma));
    if (!entry.empty()) {
      const std::size_t equals = entry.find('=');
      if (equals == std::string_view::npos) {
        fail("の" + Quoted(entry) + "に「=」がありません");
      } else {
        const std::string_view beat = TrimBlanks(entry.substr(0, equals));
        const std::string_view value = TrimBlanks(entry.substr(equals + 1));
        const std::optional<double> beat_number = ParseDecimal(beat);
        const std::optional<double> value_number = ParseDecimal(value);
        if (!beat_number) fail("の数" + Quoted(beat) + "を読めません");
        if (!value_number) fail("の数" + Quoted(value) + "を読めません");
        if (beat_number && value_number) {
          // With 4 positions a beat, "16=150" gives beat 4 with value 150.
          read.values.push_back({*beat_number / beats_per_position, *value_number});
        }
      }
    }
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  return read;
}

SimfileSong ReadSimfileSong(const SimfileContents& contents, SimfileFormat format,
                            const std::string& path, const SimfileChart* chart) {
  const Timing timing{contents, path, chart};
  const bool dwi = format == SimfileFormat::kDwi;
  SimfileSong song;
  // Looked up in the song's tags directly, so a chart's own tags never change the music.
  if (const Tag* music = contents.SongTag(SongTagName(format, SongField::kMusic))) {
    song.music = std::string(TrimBlanks(music->values[0].text));
  }
  SongTiming written;
  if (const Tag* offset = timing.Find(SongTagName(format, SongField::kOffset))) {
    written.offset = timing.Field(*offset, format, SongField::kOffset);
  }
  // Drops whatever BPMs a new SongTiming starts with, so that only the file's own reach
  // MakePlayable.
  written.bpms.clear();
  if (dwi) {
    // The song's own BPM comes first of those at beat 0.
    if (const Tag* bpm = timing.Find(SongTagName(format, SongField::kBpm))) {
      written.bpms.push_back({0, timing.Field(*bpm, format, SongField::kBpm)});
    }
    if (const Tag* changes = timing.Find("CHANGEBPM")) {
      const std::vector<BeatValue> more = timing.Pairs(*changes, kSixteenthsPerBeat);
      written.bpms.insert(written.bpms.end(), more.begin(), more.end());
    }
    if (const Tag* freezes = timing.Find("FREEZE")) {
      for (BeatValue freeze : timing.Pairs(*freezes, kSixteenthsPerBeat)) {
        // Stops are kept in seconds: a freeze of 500 becomes 0.5.
        freeze.value /= kMillisecondsPerSecond;
        written.stops.push_back(freeze);
      }
    }
  } else {
    if (const Tag* tag = timing.Find(SongTagName(format, SongField::kBpm))) {
      written.bpms = timing.Pairs(*tag, 1);
    }
    if (const Tag* tag = timing.Find("STOPS")) written.stops = timing.Pairs(*tag, 1);
    // Delays and warps only set the flag. Their entries are not parsed, so an unreadable number in
    // them throws nothing.
    if (format == SimfileFormat::kSsc && (HasEntries(timing.Find("DELAYS")) ||
                                          HasEntries(timing.Find("WARPS")))) {
      song.has_unplayed_timing = true;
    }
  }
  const PlayableTiming playable = MakePlayable(written);
  song.timing = playable.timing;
  // The "or" keeps a flag set by delays or warps when MakePlayable dropped nothing.
  song.has_unplayed_timing = song.has_unplayed_timing || playable.dropped;
  return song;
}

}  // namespace quillforge
