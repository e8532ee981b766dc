// One tempo and one phase fitted by least squares to the longest steady run of a tracker's beats,
// the whole-number BPM where it fits as well, and the first beat placed on that grid.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

namespace quillforge {

// A run of beats that keep one tempo: beat number k of the run falls at phase + k x period.
struct SteadyRun {
  double period = 0;                 // seconds a beat
  double phase = 0;                  // seconds into the music of the run's beat number 0
  std::vector<std::size_t> members;  // indexes of the beats on the grid, in time order
  std::vector<long> numbers;         // each member's beat number
  double rms = 0;                    // of the members' distances from the grid, seconds

  double Bpm() const { return 60.0 / period; }
  double BeatTime(double number) const { return phase + period * number; }
  double Start() const { return BeatTime(static_cast<double>(numbers.front())); }
  double End() const { return BeatTime(static_cast<double>(numbers.back())); }
};

// Fewer beats on one grid than this are no tempo.
inline constexpr std::size_t kFewestSteadyBeats = 8;
// The tempos a run may have; beats further apart or closer together are not a pulse.
inline constexpr double kSlowestBpm = 40;
inline constexpr double kFastestBpm = 300;

// The run with the most beats on one grid, its line fitted by least squares; beats flagged in
// `excluded` (when given, one flag a beat) take no part. A beat off the grid by more than a tenth
// of a beat is skipped; a run ends at four such beats in a row, or four beats without one, so
// a missed beat or a stray one does not split it. Beats must be in time order.
std::optional<SteadyRun> FindSteadyRun(std::span<const double> beats,
                                       std::span<const bool> excluded = {});

// The least-squares line through the members' times against their numbers, with its rms.
void FitLine(std::span<const double> beats, SteadyRun& run);

// The whole-number BPM nearest the run's where a grid of that tempo (its phase fitted again)
// explains the beats as well: the difference of the slopes within three of its standard errors.
std::optional<double> WholeBpmThatFits(const SteadyRun& run);

// The tempo found and where its beat 0 falls.
struct TempoFit {
  double bpm = 0;
  double first_beat = 0;  // seconds into the music
  // The song's tempo changes: the BPM is its longest steady part's, from..to seconds.
  bool tempo_changes = false;
  double steady_from = 0;
  double steady_to = 0;
};

// Whether the run is a pulse the music has: on at least this share of its grid's beats an onset
// lies within a tenth of a beat.
inline constexpr double kLeastOnsetShare = 0.6;

// The tempo of the longest steady run (its whole-number BPM where that fits as well); nothing
// when no run has kFewestSteadyBeats beats or the onsets do not follow its grid (within a tenth
// of a beat on kLeastOnsetShare of its beats; within 3.5 % of a beat after the fit, and far
// more often than onsets at random times would). The line goes through the attacks (the onsets
// within a tenth of a beat of the run's beats) where there are some. Beat 0 is the earliest beat of the grid with an onset on it that the run's first beat
// reaches going back through quiet stretches of at most 16 beats, or the music's first onset
// where that lies on the grid. Another steady run elsewhere, of 16 beats and a quarter of the
// longest's, that the onsets follow too, at a tempo that differs by more than 1 % (and is not
// double or half) marks the song as one whose tempo changes; beat 0 is then the part's first
// beat. Both lists in time order.
std::optional<TempoFit> FitTempo(std::span<const double> beats, std::span<const double> onsets);

}  // namespace quillforge
