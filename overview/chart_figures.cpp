// Counting the chart's rows, its density measure by measure, and its streams.
#include "overview/chart_figures.h"

#include <algorithm>
#include <vector>

namespace quillforge {

double SecondsBetweenBeats(const SongTiming& timing, double from, double to) {
  // Summed over the stretch itself, not as the difference of two times from the song's start,
  // which would lose the last digits: equal measures come out equal.
  const std::vector<BeatValue>& bpms = timing.bpms;
  double seconds = 0;
  for (std::size_t i = 0; i < bpms.size(); ++i) {
    // The first tempo holds before its beat too; each holds until the next change.
    const double start = i == 0 ? from : std::max(from, bpms[i].beat);
    const double end = i + 1 < bpms.size() ? std::min(to, bpms[i + 1].beat) : to;
    if (end > start) seconds += (end - start) * 60 / bpms[i].value;
  }
  for (const BeatValue& stop : timing.stops) {
    if (stop.beat >= from && stop.beat < to) seconds += stop.value;
  }
  return seconds;
}

double MeasureSeconds(const SongTiming& timing, std::int64_t measure_no) {
  return SecondsBetweenBeats(timing, MeasureStartBeat(measure_no),
                             MeasureStartBeat(measure_no + 1));
}

std::string StreamBreakdown(const std::map<std::int32_t, PackedSteps>& measures) {
  std::string breakdown;
  std::int64_t run_first = 0;
  std::int64_t run_last = -1;
  const auto close_run = [&] {
    if (run_last < run_first) return;
    breakdown += std::to_string(run_last - run_first + 1);
  };
  for (const auto& [number, steps] : measures) {
    if (!IsStreamMeasure(steps)) continue;
    if (number == run_last + 1) {
      run_last = number;
      continue;
    }
    if (run_last >= run_first) {
      close_run();
      breakdown += " (" + std::to_string(number - run_last - 1) + ") ";
    }
    run_first = run_last = number;
  }
  close_run();
  return breakdown;
}

ChartFigures FiguresOf(const Chart& chart, const SongTiming* song_timing) {
  // Lengths do not depend on the offset, and without it no offset far out loses their digits.
  std::optional<SongTiming> unshifted;
  if (song_timing != nullptr) {
    unshifted = *song_timing;
    unshifted->offset = 0;
  }
  const SongTiming* timing = unshifted ? &*unshifted : nullptr;
  const std::map<std::int32_t, PackedSteps> measures = MeasuresWithArrows(chart);
  ChartFigures figures;
  figures.measures = MeasureCount(chart);
  std::vector<double> rates;
  for (const auto& [number, steps] : measures) {
    const RowCounts counts = CountRows(steps);
    figures.counts += counts;
    figures.stream_measures += IsStreamMeasure(steps);
    if (timing != nullptr) {
      rates.push_back(static_cast<double>(counts.steps) / MeasureSeconds(*timing, number));
    }
  }
  figures.breakdown = StreamBreakdown(measures);
  if (timing == nullptr) return figures;
  figures.seconds =
      SecondsBetweenBeats(*timing, MeasureStartBeat(1), MeasureStartBeat(figures.measures + 1));
  figures.peak_nps = 0.0;
  figures.median_nps = 0.0;
  if (rates.empty()) return figures;
  std::sort(rates.begin(), rates.end());
  const std::size_t middle = rates.size() / 2;
  figures.peak_nps = rates.back();
  figures.median_nps =
      rates.size() % 2 == 1 ? rates[middle] : (rates[middle - 1] + rates[middle]) / 2;
  return figures;
}

}  // namespace quillforge
