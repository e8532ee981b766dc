// The longest steady run by growing a grid from every beat, then plain least squares.
#include "sync/beat_fit.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace quillforge {
namespace {

// A beat lies on the grid within this share of a beat.
constexpr double kGridTolerance = 0.1;
// A run ends after this many beats off its grid in a row, or this many beats without one.
constexpr int kMostMisses = 4;
constexpr long kLongestGap = 4;
// The intervals whose median starts a grid, and the members after which its own fit leads it.
constexpr std::size_t kStartIntervals = 8;
constexpr std::size_t kMembersToFollowFit = 4;
// The fitted grid's beats have onsets this close (a share of a beat), on a share of them that
// leaves chance this far behind (a share of the way from chance to all).
constexpr double kPulseTolerance = 0.035;
constexpr double kLeastShareAboveChance = 0.5;
// A grid at half the median interval wins with this many times the beats.
constexpr double kHalfPeriodWins = 1.5;
// A slope within this many standard errors of the whole number's fits as well.
constexpr double kSlopeErrors = 3;
// Tempos this close (as a share) are one tempo; a run at double or half is the same song's pulse.
constexpr double kSameTempo = 0.01;
// The attacks are looked for this near the grid, a share of a beat, the line fitted after each.
constexpr double kAttackTolerances[] = {0.1, 0.06, 0.04};
// Another tempo is a part of the song (not a stretch where the tracker lost its way) with this
// many beats, and a quarter of the longest part's.
constexpr std::size_t kFewestChangedBeats = 16;
// Beat 0 is looked for before the run through quiet stretches of at most this many beats.
constexpr long kLongestSilentWalk = 16;

double Median(std::vector<double> values) {
  const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
  std::nth_element(values.begin(), middle, values.end());
  return *middle;
}

bool Excluded(std::span<const bool> excluded, std::size_t index) {
  return !excluded.empty() && excluded[index];
}

// Running sums of a least-squares line through (number, time).
struct LineSums {
  double count = 0, n = 0, t = 0, nn = 0, nt = 0;
  void Add(double number, double time) {
    count += 1;
    n += number;
    t += time;
    nn += number * number;
    nt += number * time;
  }
  // Slope and intercept; false when the numbers do not spread.
  bool Line(double& slope, double& intercept) const {
    const double spread = count * nn - n * n;
    if (count < 2 || spread <= 0) return false;
    slope = (count * nt - n * t) / spread;
    intercept = (t - slope * n) / count;
    return true;
  }
};

// The grid grown from beat `start`: its members and numbers, the period and phase it ended with.
SteadyRun GrowFrom(std::span<const double> beats, std::span<const bool> excluded, std::size_t start,
                   double period) {
  SteadyRun run;
  if (period < 60.0 / kFastestBpm || period > 60.0 / kSlowestBpm) return run;
  double phase = beats[start];
  LineSums sums;
  sums.Add(0, beats[start]);
  run.members.push_back(start);
  run.numbers.push_back(0);
  int misses = 0;
  for (std::size_t i = start + 1; i < beats.size(); ++i) {
    if (Excluded(excluded, i)) continue;
    const long number = std::lround((beats[i] - phase) / period);
    if (number - run.numbers.back() > kLongestGap) break;
    const double off = beats[i] - (phase + period * static_cast<double>(number));
    if (number <= run.numbers.back() || std::abs(off) > kGridTolerance * period) {
      if (++misses >= kMostMisses) break;
      continue;
    }
    misses = 0;
    run.members.push_back(i);
    run.numbers.push_back(number);
    sums.Add(static_cast<double>(number), beats[i]);
    double slope = 0, intercept = 0;
    if (run.members.size() >= kMembersToFollowFit && sums.Line(slope, intercept) &&
        slope >= 60.0 / kFastestBpm && slope <= 60.0 / kSlowestBpm) {
      period = slope;
      phase = intercept;
    }
  }
  run.period = period;
  run.phase = phase;
  return run;
}

}  // namespace

void FitLine(std::span<const double> beats, SteadyRun& run) {
  LineSums sums;
  for (std::size_t m = 0; m < run.members.size(); ++m) {
    sums.Add(static_cast<double>(run.numbers[m]), beats[run.members[m]]);
  }
  double slope = 0, intercept = 0;
  if (sums.Line(slope, intercept)) {
    run.period = slope;
    run.phase = intercept;
  }
  double squares = 0;
  for (std::size_t m = 0; m < run.members.size(); ++m) {
    const double off = beats[run.members[m]] - run.BeatTime(static_cast<double>(run.numbers[m]));
    squares += off * off;
  }
  run.rms = run.members.empty() ? 0 : std::sqrt(squares / static_cast<double>(run.members.size()));
}

std::optional<SteadyRun> FindSteadyRun(std::span<const double> beats,
                                       std::span<const bool> excluded) {
  std::optional<SteadyRun> best;
  for (std::size_t start = 0; start < beats.size(); ++start) {
    if (Excluded(excluded, start)) continue;
    std::vector<double> intervals;
    std::size_t previous = start;
    for (std::size_t i = start + 1; i < beats.size() && intervals.size() < kStartIntervals; ++i) {
      if (Excluded(excluded, i)) continue;
      intervals.push_back(beats[i] - beats[previous]);
      previous = i;
    }
    if (intervals.empty()) continue;
    // Where the tracker missed many beats the median interval is two beats: half of it is tried
    // too, and wins only with clearly more beats on its grid (a grid at double tempo holds all
    // the beats of the tempo's own, and more where the tracker ran at double for a while).
    const double median = Median(intervals);
    SteadyRun run = GrowFrom(beats, excluded, start, median);
    SteadyRun halved = GrowFrom(beats, excluded, start, median / 2);
    if (static_cast<double>(halved.members.size()) >=
        kHalfPeriodWins * static_cast<double>(run.members.size())) {
      run = std::move(halved);
    }
    if (run.members.size() < kFewestSteadyBeats) continue;
    if (!best || run.members.size() > best->members.size()) best = std::move(run);
  }
  if (best) FitLine(beats, *best);
  return best;
}

std::optional<double> WholeBpmThatFits(const SteadyRun& run) {
  const double whole = std::round(run.Bpm());
  if (whole <= 0) return std::nullopt;
  const double count = static_cast<double>(run.members.size());
  if (count < 3) return std::nullopt;
  double mean = 0;
  for (const long number : run.numbers) mean += static_cast<double>(number);
  mean /= count;
  double spread = 0;
  for (const long number : run.numbers) {
    spread += (static_cast<double>(number) - mean) * (static_cast<double>(number) - mean);
  }
  // The slope's standard error from the residuals (n - 2 degrees of freedom); beat times come
  // in steps of the tracker's hop, so the noise is never taken below a tenth of a millisecond.
  const double noise = std::max(run.rms * std::sqrt(count / (count - 2)), 1e-4);
  const double slope_error = noise / std::sqrt(spread);
  if (std::abs(60.0 / whole - run.period) > kSlopeErrors * slope_error) return std::nullopt;
  return whole;
}

namespace {

// The tracker's beats wander around the pulse by a few milliseconds; the attacks do not. The run
// again, as the onsets nearest its grid's beats from its first to its last (members index the
// onsets), fitted again each time the tolerance narrows.
SteadyRun OnAttacks(const SteadyRun& run, std::span<const double> onsets) {
  SteadyRun grid = run;
  for (const double tolerance : kAttackTolerances) {
    SteadyRun next = grid;
    next.members.clear();
    next.numbers.clear();
    for (long k = run.numbers.front(); k <= run.numbers.back(); ++k) {
      const double time = grid.BeatTime(static_cast<double>(k));
      const auto after = std::lower_bound(onsets.begin(), onsets.end(), time);
      std::size_t nearest = onsets.size();
      if (after != onsets.end()) nearest = static_cast<std::size_t>(after - onsets.begin());
      if (after != onsets.begin() &&
          (after == onsets.end() || time - *(after - 1) < *after - time)) {
        nearest = static_cast<std::size_t>(after - onsets.begin()) - 1;
      }
      if (nearest == onsets.size() || std::abs(onsets[nearest] - time) > tolerance * grid.period) {
        continue;
      }
      next.members.push_back(nearest);
      next.numbers.push_back(k);
    }
    if (next.members.size() < kFewestSteadyBeats) return next;
    FitLine(onsets, next);
    grid = std::move(next);
  }
  return grid;
}

// The share of the run's grid beats with an onset within the grid's tolerance.
double OnsetShare(const SteadyRun& run, std::span<const double> onsets,
                  double tolerance = kGridTolerance) {
  const long first = run.numbers.front();
  const long last = run.numbers.back();
  long hit = 0;
  for (long k = first; k <= last; ++k) {
    const double time = run.BeatTime(static_cast<double>(k));
    const auto near = std::lower_bound(onsets.begin(), onsets.end(), time - tolerance * run.period);
    if (near != onsets.end() && *near <= time + tolerance * run.period) ++hit;
  }
  return static_cast<double>(hit) / static_cast<double>(last - first + 1);
}

// Whether the music keeps the fitted grid's pulse: onsets close on most of its beats, far more of
// them than onsets as many a second at random times would give (speech has many onsets a second,
// and some fall near any grid).
bool MusicKeepsThePulse(const SteadyRun& grid, std::span<const double> onsets) {
  const double share = OnsetShare(grid, onsets, kPulseTolerance);
  const double from = grid.Start() - grid.period / 2;
  const double to = grid.End() + grid.period / 2;
  const auto inside = std::lower_bound(onsets.begin(), onsets.end(), from);
  const auto after = std::upper_bound(onsets.begin(), onsets.end(), to);
  const double rate = static_cast<double>(after - inside) / (to - from);
  const double chance = 1 - std::exp(-rate * 2 * kPulseTolerance * grid.period);
  return share >= kLeastOnsetShare && share - chance >= kLeastShareAboveChance * (1 - chance);
}

// The grid's beat number of an onset on the grid, or nothing.
std::optional<long> NumberOn(const SteadyRun& run, double onset) {
  const double number = std::round((onset - run.phase) / run.period);
  if (std::abs(onset - run.BeatTime(number)) > kGridTolerance * run.period) return std::nullopt;
  return static_cast<long>(number);
}

// The earliest beat of the grid with an onset on it, reached from the run's first beat going back
// through beats with onsets, never more than kLongestSilentWalk beats without one; or the music's
// very first sound, where that lies on the grid (music that starts on a beat, however long the
// soft attacks of its intro leave the grid without onsets).
double FirstBeat(const SteadyRun& run, std::span<const double> onsets) {
  long first = run.numbers.front();
  const auto end = std::upper_bound(onsets.begin(), onsets.end(), run.Start());
  for (auto onset = std::make_reverse_iterator(end); onset != onsets.rend(); ++onset) {
    const std::optional<long> number = NumberOn(run, *onset);
    if (!number) continue;
    if (first - *number > kLongestSilentWalk) break;
    first = std::min(first, *number);
  }
  if (!onsets.empty()) {
    if (const std::optional<long> start = NumberOn(run, onsets.front())) {
      first = std::min(first, *start);
    }
  }
  return run.BeatTime(static_cast<double>(first));
}

bool SameTempo(double a, double b) {
  return std::abs(a - b) <= kSameTempo * b;
}

}  // namespace

std::optional<TempoFit> FitTempo(std::span<const double> beats, std::span<const double> onsets) {
  std::optional<SteadyRun> run = FindSteadyRun(beats);
  if (!run || OnsetShare(*run, onsets) < kLeastOnsetShare) return std::nullopt;
  const SteadyRun on_attacks = OnAttacks(*run, onsets);
  const bool attacks_lead = on_attacks.members.size() >= kFewestSteadyBeats;
  if (attacks_lead) run = on_attacks;
  const std::span<const double> times = attacks_lead ? onsets : beats;
  SteadyRun grid = *run;
  if (const std::optional<double> whole = WholeBpmThatFits(*run)) {
    // The phase again, by least squares with the slope held.
    grid.period = 60.0 / *whole;
    double sum = 0;
    for (std::size_t m = 0; m < run->members.size(); ++m) {
      sum += times[run->members[m]] - grid.period * static_cast<double>(run->numbers[m]);
    }
    grid.phase = sum / static_cast<double>(run->members.size());
  }
  if (!MusicKeepsThePulse(grid, onsets)) return std::nullopt;
  TempoFit fit;
  fit.bpm = grid.Bpm();
  fit.first_beat = FirstBeat(grid, onsets);
  fit.steady_from = run->Start();
  fit.steady_to = run->End();
  // The rest of the song, the run's span left out, holding a steady run of another tempo.
  // std::vector<bool> has no span; a plain array of flags does.
  const std::unique_ptr<bool[]> excluded = std::make_unique<bool[]>(beats.size());
  const double margin = run->period / 2;
  for (std::size_t i = 0; i < beats.size(); ++i) {
    excluded[i] = beats[i] >= fit.steady_from - margin && beats[i] <= fit.steady_to + margin;
  }
  if (const std::optional<SteadyRun> other =
          FindSteadyRun(beats, std::span<const bool>(excluded.get(), beats.size()))) {
    const double bpm = other->Bpm();
    fit.tempo_changes =
        other->members.size() >= std::max(kFewestChangedBeats, run->members.size() / 4) &&
        OnsetShare(*other, onsets) >= kLeastOnsetShare && !SameTempo(bpm, run->Bpm()) &&
        !SameTempo(bpm, 2 * run->Bpm()) && !SameTempo(bpm, run->Bpm() / 2);
  }
  // Before the part the music keeps another tempo, whose attacks fall on this grid now and then.
  if (fit.tempo_changes) fit.first_beat = grid.Start();
  return fit;
}

}  // namespace quillforge
