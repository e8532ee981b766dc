// Keeping the overview's measures placed in the song, and their density, one change at a time.
#include "overview/chart_overview.h"

#include <algorithm>
#include <cmath>

#include "overview/chart_figures.h"
#include "overview/measure_steps.h"

namespace quillforge {
namespace {

// Holds the rows of a run of measures and derives from them and the timing where each measure
// starts, its rate in a tree of maxima, and the sorted timing marks. A change stores the new rows
// or timing and makes room in the tree first, because Place and RateOf read that state. New rows
// for one measure renew only its rate, since start times depend on the timing alone. Lookups by
// time, density or measure then search this prepared data without going through the chart again.
constexpr double kBeatsPerMeasure = 4;
constexpr double kRowsPerBeat = kRowsPerMeasure / kBeatsPerMeasure;

// Beat 6.5 lies 2.5 beats into the second measure, which gives measure 2, row 10. This row counts
// from 0, unlike the rows 1..16 of the steps.
TimingMark MarkAt(TimingMark::Kind kind, double beat, double value) {
  const double measure = std::floor(beat / kBeatsPerMeasure);
  return {kind, static_cast<std::int32_t>(measure) + 1,
          (beat - measure * kBeatsPerMeasure) * kRowsPerBeat, value};
}

// Where they fall in the chart's measures (from beat 0 on), in order.
std::vector<TimingMark> MarksOfTiming(const SongTiming& timing) {
  // The first beat of measure 2147483647, the largest number measure_no can hold; a later beat
  // would overflow the cast in MarkAt.
  constexpr double kLastBeat = 4.0 * (2147483647.0 - 1);
  std::vector<TimingMark> marks;
  for (const BeatValue& change : timing.bpms) {
    marks.push_back(MarkAt(TimingMark::Kind::kTempo, std::clamp(change.beat, 0.0, kLastBeat),
                           change.value));
  }
  for (const BeatValue& stop : timing.stops) {
    if (stop.beat <= kLastBeat) {
      marks.push_back(MarkAt(TimingMark::Kind::kStop, stop.beat, stop.value));
    }
  }
  // Stable, so that a tempo change stays ahead of a stop on the same row, in the order they were
  // added. MarksOf relies on the order by measure.
  std::stable_sort(marks.begin(), marks.end(), [](const TimingMark& a, const TimingMark& b) {
    return a.measure_no != b.measure_no ? a.measure_no < b.measure_no : a.row < b.row;
  });
  return marks;
}

}  // namespace

ChartOverview::ChartOverview(std::int32_t first, std::vector<PackedSteps> rows,
                             const SongTiming* timing)
    : first_(first), rows_(std::move(rows)) {
  SetTiming(timing);
}

void ChartOverview::SetTiming(const SongTiming* timing) {
  timing_.reset();
  marks_.clear();
  starts_.clear();
  if (timing != nullptr) {
    // Measures are placed from the first beat: the offset moves them all alike, and without it
    // no offset far out loses their digits.
    timing_ = *timing;
    timing_->offset = 0;
    marks_ = MarksOfTiming(*timing);
  }
  rates_ = MaxTree(rows_.size());
  Place(0);
}

void ChartOverview::SetAllRows(std::vector<PackedSteps> rows) {
  rows_ = std::move(rows);
  rates_ = MaxTree(rows_.size());
  Place(0);
}

// Renews starts and rates from this index to the end; entries before it must still be valid. The
// loop over starts_ runs one further than the rows, to the end of the last measure.
void ChartOverview::Place(std::size_t from) {
  if (timing_) {
    starts_.resize(rows_.size() + 1);
    for (std::size_t i = from; i <= rows_.size(); ++i) {
      starts_[i] = SecondsAtBeat(*timing_, MeasureStartBeat(first_ + static_cast<std::int64_t>(i)));
    }
  }
  for (std::size_t i = from; i < rows_.size(); ++i) rates_.Set(i, RateOf(i));
}

// 16 steps in a measure at a steady 120 beats a minute without stops take 2 seconds, a rate of 8.
// Without the timing the rate is the plain step count.
double ChartOverview::RateOf(std::size_t index) const {
  const double steps = static_cast<double>(CountRows(rows_[index]).steps);
  if (!timing_) return steps;
  const double seconds = MeasureSeconds(*timing_, first_ + static_cast<std::int64_t>(index));
  return seconds > 0 ? steps / seconds : 0;
}

void ChartOverview::SetRows(std::int32_t measure_no, PackedSteps rows) {
  if (!Holds(measure_no)) return;
  rows_[Index(measure_no)] = rows;
  rates_.Set(Index(measure_no), RateOf(Index(measure_no)));
}

void ChartOverview::Resize(std::int32_t last) {
  const std::size_t size = static_cast<std::size_t>(std::max<std::int64_t>(last - first_ + 1, 0));
  const std::size_t old = rows_.size();
  rows_.resize(size);
  if (size > rates_.size()) {
    // Room for twice as many: a run of commits rebuilds the tree now and then, not each time.
    MaxTree grown(std::max(size, 2 * rates_.size()));
    for (std::size_t i = 0; i < std::min(old, size); ++i) grown.Set(i, rates_.At(i));
    rates_ = std::move(grown);
  }
  // The tree may have more slots than there are rows; those of dropped measures go back to 0.
  for (std::size_t i = size; i < old; ++i) rates_.Set(i, 0);
  Place(std::min(old, size));
}

double ChartOverview::StartSeconds(std::int32_t measure_no) const {
  if (!timing_) return static_cast<double>(measure_no - first_);
  return starts_[Index(std::clamp<std::int64_t>(measure_no, first_, last() + 1))];
}

ChartOverview::Densest ChartOverview::DensestOf(std::int32_t from, std::int32_t to) const {
  from = std::max(from, first_);
  to = std::min(to, last());
  if (from > to) return {from, 0};
  const MaxTree::Most most = rates_.Largest(Index(from), Index(to) + 1);
  return {first_ + static_cast<std::int32_t>(most.at), most.value};
}

std::int32_t ChartOverview::MeasureAtSeconds(double seconds) const {
  if (rows_.empty()) return first_;
  if (!timing_) {
    return static_cast<std::int32_t>(std::clamp<double>(std::floor(seconds), 0, count() - 1)) + first_;
  }
  // The end of the last measure is left out of the search. With starts 0, 2, 4 and the end 6,
  // second 2 finds the entry 4 and steps back to the second measure; a time before the first start
  // gives the first measure.
  const auto after = std::upper_bound(starts_.begin(), starts_.end() - 1, seconds);
  const auto index = std::max<std::ptrdiff_t>(after - starts_.begin() - 1, 0);
  return first_ + static_cast<std::int32_t>(std::min<std::ptrdiff_t>(index, count() - 1));
}

// A half-open range of indices into marks(); both are equal when the measure has no mark.
std::pair<std::size_t, std::size_t> ChartOverview::MarksOf(std::int32_t measure_no) const {
  const auto by_measure = [](const TimingMark& mark, std::int32_t n) { return mark.measure_no < n; };
  const auto begin = std::lower_bound(marks_.begin(), marks_.end(), measure_no, by_measure);
  const auto end = std::lower_bound(begin, marks_.end(), measure_no + 1, by_measure);
  return {static_cast<std::size_t>(begin - marks_.begin()),
          static_cast<std::size_t>(end - marks_.begin())};
}

}  // namespace quillforge
