// Feeds arbitrary bytes to the strict simfile reader as .sm, .ssc or .dwi (the first byte picks
// which): it either refuses them with a message, or the reader takes what the export merged into
// them, that reads back as exported, and a second export changes nothing; every chart but the
// replaced one keeps every byte, and the replaced one every tag the editor does not write; a
// chart whose notes are already the steps exported keeps them byte for byte, so that a second
// export that changes only the meter changes only the meter's bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>

#include "formats/chart_steps_match.h"
#include "formats/decimal_text.h"
#include "formats/simfile_chart_notes.h"
#include "formats/simfile_contents.h"
#include "formats/simfile_merge.h"
#include "formats/song_changes.h"
#include "fuzz/simfile_input.h"
#include "model/plain_text.h"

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

std::string_view Span(std::string_view text, std::size_t begin, std::size_t end) {
  return text.substr(begin, end - begin);
}

// The tags of the chart that the editor writes: in .ssc's block the difficulty, meter, radar
// values and notes, and the BPM and offset that may change.
bool EditorWrites(const Tag& tag) {
  for (const char* name : {"DIFFICULTY", "METER", "RADARVALUES", "NOTES", "NOTES2", "BPMS", "OFFSET"}) {
    if (EqualsIgnoringAsciiCase(tag.name, name)) return true;
  }
  return false;
}

// What the merge must keep of the chart it replaced.
void CheckKept(std::string_view text, const SimfileContents& contents, const SimfileChart& old,
               std::string_view merged_text, const SimfileContents& merged,
               const SimfileChart& now, SimfileFormat format) {
  if (format == SimfileFormat::kDwi) return;  // one tag, all of it the editor's
  const Tag& first = contents.tags[old.first_tag];
  const Tag& new_first = merged.tags[now.first_tag];
  if (format == SimfileFormat::kSm) {
    // The steps type and description fields, byte for byte.
    if (Span(text, first.begin, first.values[1].end) !=
        Span(merged_text, new_first.begin, new_first.values[1].end)) {
      std::abort();
    }
    return;
  }
  std::vector<std::string_view> kept;
  for (std::size_t i = old.first_tag; i < old.last_tag; ++i) {
    if (!EditorWrites(contents.tags[i])) kept.push_back(Span(text, contents.tags[i].begin, contents.tags[i].end));
  }
  std::vector<std::string_view> still;
  for (std::size_t i = now.first_tag; i < now.last_tag; ++i) {
    if (!EditorWrites(merged.tags[i])) still.push_back(Span(merged_text, merged.tags[i].begin, merged.tags[i].end));
  }
  if (kept != still) std::abort();
}

// Where the chart's meter is written: its meter field, or in .ssc's block from its first
// #METER value to its last.
std::pair<std::size_t, std::size_t> MeterSpan(const SimfileContents& contents,
                                              const SimfileChart& chart, SimfileFormat format) {
  const Tag& first = contents.tags[chart.first_tag];
  if (format == SimfileFormat::kSm) return {first.values[3].begin, first.values[3].end};
  if (format == SimfileFormat::kDwi) return {first.values[1].begin, first.values[1].end};
  std::pair<std::size_t, std::size_t> span{std::string_view::npos, 0};
  for (std::size_t i = chart.first_tag + 1; i < chart.last_tag; ++i) {
    const Tag& tag = contents.tags[i];
    if (!EqualsIgnoringAsciiCase(tag.name, "METER")) continue;
    span.first = std::min(span.first, tag.values.front().begin);
    span.second = std::max(span.second, tag.values.back().end);
  }
  if (span.first == std::string_view::npos) std::abort();  // the export writes one
  return span;
}

// The chart's notes value, which stays when its steps are already those exported.
std::string_view NotesValue(std::string_view text, const SimfileContents& contents,
                            const SimfileChart& chart) {
  const TagValue& value = contents.tags[chart.last_tag].values.back();
  return Span(text, value.begin, value.end);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::optional<SimfileInput> input = SimfileInputOf(data, size);
  if (!input) return 0;
  const auto [format, text] = *input;
  SimfileContents contents;
  try {
    contents = ReadSimfileContents(text, format, "fuzz");
  } catch (const SimfileError&) {
    return 0;
  }
  SongValuesOf(contents, format);

  const SongSettings song = Song(data[0]);
  if (DifficultyFault(format, song.difficulty)) return 0;  // the export refuses it first
  const MergePlan plan = PlanMerge(contents, format, song.difficulty);
  const std::string once = MergedSimfileText(text, contents, format, song, Measures(), plan);
  // The reader must take what the export wrote, or a second export would refuse the file.
  const SimfileContents merged = ReadSimfileContents(once, format, "fuzz");
  const FileSongValues read = SongValuesOf(merged, format).PlayedBy(song.difficulty);

  // Every chart but the replaced one keeps every byte, in its place; an added chart comes last.
  const std::size_t replaced =
      plan.replaced == nullptr ? contents.charts.size()
                               : static_cast<std::size_t>(plan.replaced - contents.charts.data());
  if (merged.charts.size() != contents.charts.size() + (plan.replaced == nullptr ? 1 : 0)) {
    std::abort();
  }
  for (std::size_t i = 0; i < contents.charts.size(); ++i) {
    const SimfileChart& old = contents.charts[i];
    const SimfileChart& now = merged.charts[i];
    if (i == replaced) {
      CheckKept(text, contents, old, once, merged, now, format);
    } else {
      // A last chart without ";" may have got it, after its bytes, when a chart followed.
      const std::size_t end = contents.tags[old.last_tag].terminated
                                  ? now.end
                                  : now.begin + (old.end - old.begin);
      if (Span(text, old.begin, old.end) != Span(once, now.begin, end)) std::abort();
    }
  }
  // The file now says what the export said, as precisely as the format writes it.
  if (!ChangedSongFields(&read, format, song).empty()) std::abort();
  if (read.meters.count(song.difficulty) == 0 || read.meters.at(song.difficulty) != song.meter) {
    std::abort();
  }
  if (MergedSimfileText(once, merged, format, song, Measures()) != once) std::abort();

  // Notes that are already the steps exported stay as written.
  if (plan.replaced != nullptr) {
    bool stand = false;
    try {
      stand = SameSteps(DecodeChartNotes(text, contents, *plan.replaced, format, "fuzz"),
                        Measures());
    } catch (const SimfileError&) {
    }
    if (stand && NotesValue(text, contents, *plan.replaced) !=
                     NotesValue(once, merged, merged.charts[replaced])) {
      std::abort();
    }
  }
  // The chart exported is now such a chart: another meter changes the meter's bytes alone.
  SongSettings other = song;
  other.meter = song.meter % 99 + 1;
  const std::string twice = MergedSimfileText(once, merged, format, other, Measures());
  const auto [meter_begin, meter_end] = MeterSpan(merged, merged.charts[replaced], format);
  const std::size_t tail = once.size() - meter_end;
  if (twice.size() < meter_begin + tail ||
      Span(twice, 0, meter_begin) != Span(once, 0, meter_begin) ||
      twice.substr(twice.size() - tail) != once.substr(meter_end)) {
    std::abort();
  }
  const SimfileContents read_twice = ReadSimfileContents(twice, format, "fuzz");
  if (ParseWholeNumber(read_twice.charts[replaced].meter) != other.meter) std::abort();
  return 0;
}
