// What the overview shows, kept up to date measure by measure: each measure's rows, where it
// starts in the song and how dense it is, the song's tempo changes and stops, the measure on
// show and the row being heard.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "formats/beat_timing.h"
#include "model/chart_edit.h"
#include "overview/max_tree.h"
#include "sound/song_timing.h"

namespace quillforge {

// A tempo change or a stop where it falls: its measure and the row it falls on or after (a
// fraction of a row where it falls between rows).
struct TimingMark {
  enum class Kind { kTempo, kStop };
  Kind kind = Kind::kTempo;
  std::int32_t measure_no = 1;
  double row = 0;  // 0 at the measure's first row, up to 16
  double value = 0;  // beats a minute, or seconds
};

// A view of the whole chart follows at most this many measures (the most an export writes).
inline constexpr std::int32_t kMostOverviewMeasures = 1'000'000;

class ChartOverview {
 public:
  // The measures first .. first + rows.size() - 1 with their rows; timing (playable) places
  // them in the song, none where the song is not known.
  ChartOverview(std::int32_t first, std::vector<PackedSteps> rows, const SongTiming* timing);
  ChartOverview() : ChartOverview(1, {}, nullptr) {}

  std::int32_t first() const { return first_; }
  std::int32_t count() const { return static_cast<std::int32_t>(rows_.size()); }
  std::int32_t last() const { return first_ + count() - 1; }
  bool Holds(std::int64_t measure_no) const {
    return measure_no >= first_ && measure_no <= last();
  }
  PackedSteps rows(std::int32_t measure_no) const { return rows_[Index(measure_no)]; }

  // One measure's rows changed.
  void SetRows(std::int32_t measure_no, PackedSteps rows);
  // The chart now ends at measure last (first - 1: no measure); new measures are empty.
  void Resize(std::int32_t last);
  // Another song: every measure placed again.
  void SetTiming(const SongTiming* timing);
  // Another chart, under the same song: measures first .. first + rows.size() - 1.
  void SetAllRows(std::vector<PackedSteps> rows);

  bool timed() const { return timing_.has_value(); }
  // Seconds from the song's first beat to the start of measure_no (first .. last + 1, the end of
  // the last); without the timing, one a measure.
  double StartSeconds(std::int32_t measure_no) const;
  // Steps per second of the measure.
  double Rate(std::int32_t measure_no) const { return rates_.At(Index(measure_no)); }
  // The densest measure of first..last (inclusive) and its rate; the first of them on a tie.
  struct Densest {
    std::int32_t measure_no = 1;
    double rate = 0;
  };
  Densest DensestOf(std::int32_t from, std::int32_t to) const;
  // The measure sounding at seconds (clamped to the measures shown).
  std::int32_t MeasureAtSeconds(double seconds) const;
  const std::vector<TimingMark>& marks() const { return marks_; }
  // The marks of one measure, in order.
  std::pair<std::size_t, std::size_t> MarksOf(std::int32_t measure_no) const;

  // The measure on show, framed, and the row heard while it plays (1..16).
  std::optional<std::int32_t> framed;
  std::optional<std::int32_t> heard_measure;
  int heard_row = 1;

 private:
  std::size_t Index(std::int64_t measure_no) const {
    return static_cast<std::size_t>(measure_no - first_);
  }
  void Place(std::size_t from);
  double RateOf(std::size_t index) const;

  std::int32_t first_;
  std::vector<PackedSteps> rows_;
  std::optional<SongTiming> timing_;
  std::vector<double> starts_;  // rows_.size() + 1 entries while timed
  MaxTree rates_;
  std::vector<TimingMark> marks_;
};

}  // namespace quillforge
