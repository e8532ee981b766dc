// What a play sounds: the lead-in measure and the measures asked for, placed sample by sample on
// the song's timing, with a click for every row that holds arrows and the row heard at each sample.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "model/chart.h"
#include "model/step_mask.h"
#include "sound/play_speed.h"
#include "sound/song_timing.h"

namespace quillforge {

// Every sound leaves as 48 kHz 16-bit stereo.
inline constexpr int kOutputRate = 48000;
inline constexpr int kOutputChannels = 2;
// A play (or a preview) lasts at most this long and holds at most this many measures.
inline constexpr double kLongestPlaySeconds = 20 * 60;
inline constexpr std::int64_t kMostPlayedMeasures = 10'000;

enum class ClickKind : std::uint8_t {
  kStep,  // a row with one arrow
  kJump,  // a row with two or more arrows: louder
  kBeat,  // the metronome, on a beat with no arrows while the song has no music: quieter
};

struct Click {
  std::int64_t sample = 0;
  ClickKind kind = ClickKind::kStep;
};

// A row of the chart as heard; measure_no is the measure's label, 0 in the lead-in of measure 1.
struct HeardRow {
  std::int32_t measure_no = 1;
  int row = kFirstRow;
  friend bool operator==(const HeardRow&, const HeardRow&) = default;
};

struct RowStart {
  std::int64_t sample = 0;
  HeardRow row;
};

// One formula places everything: output sample 0 is the lead-in's first row at music time t0
// (start_seconds); at speed s (speed_percent / 100) a row at time t sits at
// round((t - t0) x rate / s); output sample i carries music frame i + music_first_frame at full
// speed, where music_first_frame = round(t0 x rate), and slower the music from that frame
// stretched by 1 / s without changing its pitch. Every sample index below is an output sample.
struct PlayPlan {
  double start_seconds = 0;
  std::int64_t music_first_frame = 0;
  int speed_percent = kFullSpeedPercent;
  // The first sample of the first measure asked for, after the lead-in; a loop comes back here.
  std::int64_t measure_start = 0;
  // Samples in all, lead-in included: up to the first row after the last measure.
  std::int64_t length = 0;
  // In sample order; at most one a row.
  std::vector<Click> clicks;
  // Every row of the lead-in and the measures, in order.
  std::vector<RowStart> rows;
};

// Measures out of range or a play too long to make; the message is for the user.
class PlayPlanError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Why no play holds the measures labelled first..last (first after last, below 1, more than
// kMostPlayedMeasures of them), for the user; nothing when a play can hold them.
std::optional<std::string> MeasureRangeFault(std::int64_t first, std::int64_t last);

// The arrows of the measure labelled measure_no as the window shows it: the measure in progress
// for its number, else its last chart line, else none.
using MeasureSteps = std::array<StepMask, kRowsPerMeasure>;
using StepsOfMeasure = std::function<MeasureSteps(std::int32_t measure_no)>;

// The arrows of a chart handed over alone, its lines read once: for a caller without the
// document, which finds a measure's line through its index instead.
StepsOfMeasure StepsOfChart(const Chart& chart);

// The plan for the measures labelled first..last (first <= last, each 1 or more) of the chart,
// after a lead-in of the measure labelled first - 1 with its arrows. Measure label N is the song's
// measure N - 1, beats 4(N-1) to 4N. With metronome (the song has no music file) every beat
// that holds no arrows gets a quiet click. At speed_percent (IsPlaySpeed) every row lies that
// much later; kLongestPlaySeconds bounds the music played, not the sound's slower length. The
// timing must be playable (MakePlayable). Throws
// PlayPlanError when first > last, when there are more than kMostPlayedMeasures, when the
// sound would last longer than kLongestPlaySeconds or not a single sample, and when it lies
// beyond the times a sample index holds exactly (an offset of 1e17 seconds).
PlayPlan MakePlayPlan(const StepsOfMeasure& steps_of, std::int32_t first, std::int32_t last,
                      const SongTiming& timing, bool metronome,
                      int speed_percent = kFullSpeedPercent);
PlayPlan MakePlayPlan(const Chart& chart, std::int32_t first, std::int32_t last,
                      const SongTiming& timing, bool metronome,
                      int speed_percent = kFullSpeedPercent);

// The music alone from start_seconds for length_seconds: the song list's part of it. No clicks;
// its one row is of no measure (measure_no 0, row 1), so no cursor follows it. A part that lasts
// nothing, or longer than a play may, throws PlayPlanError.
PlayPlan MakeMusicPlan(double start_seconds, double length_seconds);

// The row heard at the sample (0 <= sample < plan.length): the last row starting at or before it.
HeardRow RowAt(const PlayPlan& plan, std::int64_t sample);

// Which sample of the plan a play has reached after frames_played frames: straight through,
// or with loop the whole plan once, then measure_start..length over and over. Nothing once a
// play without loop has played everything.
std::optional<std::int64_t> PlannedSample(const PlayPlan& plan, std::int64_t frames_played,
                                          bool loop);

}  // namespace quillforge
