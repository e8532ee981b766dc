// An onset is a rise of the highs' level over the quietest of the hops just before it, or of the
// whole signal's level over a span longer than a bass note's period (a soft, low sound after a
// quiet one).
#include "sync/energy_onsets.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

namespace quillforge {
namespace {

// A rise of this much starts a sound...
constexpr double kRiseDb = 6;
// ...when the music is louder than this (a hum or dither is no sound)...
constexpr double kQuietestDb = -80;
// ...and the last onset lies this long before (one sound's attack spans a few hops).
constexpr double kShortestGap = 0.05;
// The highs' hop against the quietest of the hops before; the whole signal's last hops
// together against as many before them.
constexpr std::size_t kHighsHistory = 4;
constexpr std::size_t kWholeSpan = 4;
// An attack starts where the highs reach this share of the hop's strongest.
constexpr double kAttackShare = 0.1;

double Level(double energy) {
  return 10 * std::log10(energy + 1e-20);
}

// Where in the hop the sound starts: the first sample whose highs reach a tenth of the hop's
// strongest, or failing highs, whose level does.
std::size_t AttackIn(const float* samples, std::size_t count, double last, double before_last) {
  std::vector<double> bends(count);
  double strongest = 0;
  for (std::size_t i = 0; i < count; ++i) {
    bends[i] = samples[i] - 2.0 * last + before_last;
    bends[i] *= bends[i];
    strongest = std::max(strongest, bends[i]);
    before_last = last;
    last = samples[i];
  }
  if (strongest <= 0) return 0;
  for (std::size_t i = 0; i < count; ++i) {
    if (bends[i] >= kAttackShare * strongest) return i;
  }
  return 0;
}

}  // namespace

EnergyOnsets::EnergyOnsets() : highs_(kHighsHistory, 0.0), whole_(kWholeSpan, 0.0) {}

void EnergyOnsets::Add(const float* samples, std::size_t count, double time, double rate) {
  if (count == 0) return;
  const double first_last = last_sample_, first_before_last = before_last_;
  double highs = 0, whole = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const double sample = samples[i];
    const double bend = sample - 2.0 * last_sample_ + before_last_;
    highs += bend * bend;
    whole += sample * sample;
    before_last_ = last_sample_;
    last_sample_ = sample;
  }
  highs /= static_cast<double>(count);
  whole /= static_cast<double>(count);

  bool rise = false;
  if (highs_.size() == kHighsHistory && Level(highs) > kQuietestDb) {
    rise = Level(highs) - Level(*std::min_element(highs_.begin(), highs_.end())) >= kRiseDb;
  }
  highs_.push_back(highs);
  if (highs_.size() > kHighsHistory) highs_.pop_front();

  whole_.push_back(whole);
  if (whole_.size() > 2 * kWholeSpan) whole_.pop_front();
  if (whole_.size() == 2 * kWholeSpan) {
    const auto middle = whole_.begin() + kWholeSpan;
    const double before = std::accumulate(whole_.begin(), middle, 0.0);
    const double now = std::accumulate(middle, whole_.end(), 0.0);
    // Only the hop that starts the louder span counts: the attack is in it.
    if (Level(now / kWholeSpan) > kQuietestDb && Level(now) - Level(before) >= kRiseDb &&
        Level(whole * kWholeSpan) - Level(before) >= kRiseDb) {
      rise = true;
    }
  }
  if (rise && (last_onset_ < 0 || time - last_onset_ >= kShortestGap)) {
    const double onset =
        time + static_cast<double>(AttackIn(samples, count, first_last, first_before_last)) / rate;
    onsets_.push_back(onset);
    last_onset_ = onset;
  }
}

}  // namespace quillforge
