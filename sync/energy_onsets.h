// Onsets from jumps of the music's level: where a sound starts, cheaply, for checking a grid
// against the music, for placing its beats on the attacks and its first beat (the beats
// themselves are the tracker's).
#pragma once

#include <cstddef>
#include <deque>
#include <vector>

namespace quillforge {

class EnergyOnsets {
 public:
  // Before the music there is silence: a sound in its first hop is an onset.
  EnergyOnsets();

  // The next hop of samples (full scale 1, `rate` a second), which starts `time` seconds into
  // the music.
  void Add(const float* samples, std::size_t count, double time, double rate);

  // Seconds into the music, in time order.
  const std::vector<double>& onsets() const { return onsets_; }

 private:
  // The last hops' energies a sample: of the highs (the second differences, where every attack
  // shows and a bass note does not), and of the whole signal.
  std::deque<double> highs_;
  std::deque<double> whole_;
  double last_sample_ = 0;
  double before_last_ = 0;
  double last_onset_ = -1;
  std::vector<double> onsets_;
};

}  // namespace quillforge
