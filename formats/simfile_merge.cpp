// The merge as a list of replaced spans, applied in one pass over the old text.
#include "formats/simfile_merge.h"

#include <algorithm>

#include "formats/decimal_text.h"
#include "formats/format_writers.h"
#include "formats/simfile_writer.h"
#include "formats/song_changes.h"

namespace quillforge {
namespace {

// The bytes [begin, end) of the old text give way to text; begin == end inserts.
struct Edit {
  std::size_t begin;
  std::size_t end;
  std::string text;
};

std::string TagText(std::string_view name, std::string_view value) {
  std::string text;
  format_writers::AppendTag(text, name, value, "");
  return text;
}

// Whether a #BPMS entry reads as "beat=bpm": then it holds only digits, signs, points,
// exponents and blanks, which stand in a value as they are.
bool IsBpmChange(std::string_view pair) {
  const std::size_t equals = pair.find('=');
  if (equals == std::string_view::npos) return false;
  return ParseDecimal(TrimBlanks(pair.substr(0, equals))) &&
         ParseDecimal(TrimBlanks(pair.substr(equals + 1)));
}

// The new #BPMS value: the first BPM at beat 0, then the file's later changes as they read.
// An entry that is no BPM change, which no reader could use, is not written again.
std::string NewBpms(const Tag& existing, SimfileFormat format, const SongSettings& song) {
  std::string value = SongTagValue(format, SongField::kBpm, song);
  std::string_view rest = existing.values.front().text;
  const std::size_t comma = rest.find(',');
  rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
  while (!rest.empty()) {
    const std::size_t next = rest.find(',');
    const std::string_view pair = TrimBlanks(rest.substr(0, next));
    if (IsBpmChange(pair)) value.append(",").append(pair);
    rest = next == std::string_view::npos ? std::string_view() : rest.substr(next + 1);
  }
  return value;
}

}  // namespace

std::string_view LineEndOf(std::string_view text) {
  const bool line_feeds_only =
      text.find('\n') != std::string_view::npos && text.find('\r') == std::string_view::npos;
  return line_feeds_only ? "\n" : kCrLf;
}

std::string MergedSimfileText(std::string_view text, const SimfileContents& contents,
                              SimfileFormat format, const SongSettings& song,
                              const std::vector<SongMeasure>& measures) {
  const std::string_view line_end = LineEndOf(text);
  const FileSongValues file = SongValuesOf(contents, format);
  std::vector<Edit> edits;

  std::string added_tags;
  for (const SongField field : ChangedSongFields(&file, format, song)) {
    const std::string_view name = SongTagName(format, field);
    if (const Tag* tag = contents.SongTag(name)) {
      const bool bpms = field == SongField::kBpm && format != SimfileFormat::kDwi;
      edits.push_back({tag->values.front().begin, tag->values.back().end,
                       bpms ? NewBpms(*tag, format, song) : SongTagValue(format, field, song)});
    } else if (contents.song_tags_end_follows_tag) {
      added_tags += std::string(line_end) + TagText(name, SongTagValue(format, field, song));
    } else {
      added_tags += TagText(name, SongTagValue(format, field, song)) + std::string(line_end);
    }
  }
  if (!added_tags.empty()) {
    edits.push_back({contents.song_tags_end, contents.song_tags_end, std::move(added_tags)});
  }

  const std::string chart = ChartText(format, song, measures, line_end);
  if (const SimfileChart* same = contents.ChartOf(song.difficulty)) {
    edits.push_back({same->begin, same->end, chart});
  } else if (!contents.charts.empty()) {
    const std::size_t after = contents.charts.back().end;
    edits.push_back({after, after, std::string(line_end) + ChartLeadIn(format, line_end) + chart});
  } else {
    const bool open_line = !text.empty() && text.back() != '\n';
    edits.push_back({text.size(), text.size(),
                     (open_line ? std::string(line_end) : std::string()) +
                         ChartLeadIn(format, line_end) + chart + std::string(line_end)});
  }

  // Stable: an insertion goes before a replacement that starts where it stands.
  std::stable_sort(edits.begin(), edits.end(),
                   [](const Edit& a, const Edit& b) { return a.begin < b.begin; });
  std::string merged;
  std::size_t size = text.size();
  for (const Edit& edit : edits) size += edit.text.size();
  merged.reserve(size);
  std::size_t copied = 0;
  for (const Edit& edit : edits) {
    merged.append(text.substr(copied, edit.begin - copied));
    merged += edit.text;
    copied = edit.end;
  }
  merged.append(text.substr(copied));
  return merged;
}

}  // namespace quillforge
