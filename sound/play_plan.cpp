// The play plan: the one formula from song time to output samples, applied to every row.
#include "sound/play_plan.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <unordered_map>
#include <variant>

namespace quillforge {
namespace {

// A time beyond this many seconds from the music's start (some four months) no longer falls on
// its exact sample in a double, and no song lasts that long.
constexpr double kFarthestPlayedSeconds = 1e7;

// Halves round away from zero, on either side of it: 0.5 gives 1 and -0.5 gives -1. Callers bound
// the time first, since llround has no defined result for NaN or a value beyond its range.
std::int64_t Round(double samples) {
  return static_cast<std::int64_t>(std::llround(samples));
}

// Measures and rows both count from 1, with four beats a measure and four rows a beat: measure 3,
// row 5 is beat 8 + 1 = 9. Measure 0, the lead-in of measure 1, starts at beat -4.
double BeatOfRow(std::int64_t measure_no, int row) {
  return 4.0 * static_cast<double>(measure_no - 1) + (row - 1) / 4.0;
}

}  // namespace

// Later lines overwrite earlier ones with the same label and undecodable lines are passed over;
// the measure in progress is stored last so that it wins over its own line.
StepsOfMeasure StepsOfChart(const Chart& chart) {
  auto measures = std::make_shared<std::unordered_map<std::int32_t, MeasureSteps>>();
  for (const std::string& line : chart.chart_lines) {
    const auto decoded = DecodeMeasureLine(line);
    if (const auto* measure = std::get_if<DecodedMeasureLine>(&decoded)) {
      (*measures)[measure->measure_no] = measure->steps;
    }
  }
  (*measures)[chart.measure.measure_no] = chart.measure.steps;
  // The lambda shares ownership of the map, so it can outlive the chart and copying it does not
  // copy the measures.
  return [measures](std::int32_t measure_no) {
    const auto found = measures->find(measure_no);
    return found != measures->end() ? found->second : MeasureSteps{};
  };
}

std::optional<std::string> MeasureRangeFault(std::int64_t first, std::int64_t last) {
  if (first < 1 || last < first) {
    return "小節 " + std::to_string(first) + " から " + std::to_string(last) + " は演奏できません";
  }
  // Both ends count, so 5 to 7 is three measures. The check above has made first at least 1, which
  // keeps this sum from overflowing.
  if (last - first + 1 > kMostPlayedMeasures) {
    return "一度に演奏できるのは " + std::to_string(kMostPlayedMeasures) + " 小節までです";
  }
  return std::nullopt;
}

PlayPlan MakePlayPlan(const Chart& chart, std::int32_t first, std::int32_t last,
                      const SongTiming& timing, bool metronome, int speed_percent) {
  return MakePlayPlan(StepsOfChart(chart), first, last, timing, metronome, speed_percent);
}

PlayPlan MakePlayPlan(const StepsOfMeasure& steps_of, std::int32_t first, std::int32_t last,
                      const SongTiming& timing, bool metronome, int speed_percent) {
  if (auto fault = MeasureRangeFault(first, last)) throw PlayPlanError(*fault);
  if (!IsPlaySpeed(speed_percent)) {
    throw PlayPlanError("速さ " + std::to_string(speed_percent) + "% では演奏できません");
  }
  // Widened before the subtraction, as last is below before its addition, so that the largest
  // label does not overflow.
  const std::int64_t lead_in = std::int64_t{first} - 1;
  PlayPlan plan;
  const double t0 = SecondsAtBeat(timing, BeatOfRow(lead_in, kFirstRow));
  const double end = SecondsAtBeat(timing, BeatOfRow(std::int64_t{last} + 1, kFirstRow));
  // Written as a negated "within" so that NaN is refused too, and done before any time is turned
  // into a sample.
  if (!(std::abs(t0) <= kFarthestPlayedSeconds && std::abs(end) <= kFarthestPlayedSeconds)) {
    throw PlayPlanError("曲の " + std::to_string(static_cast<long long>(kFarthestPlayedSeconds)) +
                        " 秒より先は演奏できません (ｵﾌｾｯﾄと BPM を確かめてください)");
  }
  if (!(end - t0 <= kLongestPlaySeconds)) {
    throw PlayPlanError("演奏が " + std::to_string(static_cast<int>(kLongestPlaySeconds / 60)) +
                        " 分を超えます");
  }
  plan.start_seconds = t0;
  // Negative when the lead-in begins before the music: t0 = -0.5 s gives frame -24000.
  plan.music_first_frame = Round(t0 * kOutputRate);
  plan.speed_percent = speed_percent;
  const double speed = speed_percent / 100.0;
  // Each row is placed from t0 rather than from the row before, so rounding errors do not add up.
  // Half a second in at 80% is 0.5 x 48000 / 0.8 = sample 30000.
  const auto sample_at = [&](double t) { return Round((t - t0) * kOutputRate / speed); };
  plan.length = sample_at(end);
  if (plan.length <= 0) throw PlayPlanError("演奏が一瞬もありません (BPM を確かめてください)");
  plan.measure_start = sample_at(SecondsAtBeat(timing, BeatOfRow(first, kFirstRow)));

  for (std::int64_t measure_no = lead_in; measure_no <= last; ++measure_no) {
    // The lead-in before measure 1 is measure 0, which no chart holds.
    const MeasureSteps steps =
        measure_no >= 1 ? steps_of(static_cast<std::int32_t>(measure_no)) : MeasureSteps{};
    for (int row = kFirstRow; row <= kLastRow; ++row) {
      const std::int64_t sample = sample_at(SecondsAtBeat(timing, BeatOfRow(measure_no, row)));
      plan.rows.push_back({sample, {static_cast<std::int32_t>(measure_no), row}});
      const StepMask mask = steps[row - 1] & 0xf;
      // Arrows come before the metronome, which keeps a row to one click at most.
      if (mask != kNoArrow) {
        plan.clicks.push_back({sample, IsSingleArrow(mask) ? ClickKind::kStep : ClickKind::kJump});
      } else if (metronome && IsQuarterNoteRow(row)) {
        plan.clicks.push_back({sample, ClickKind::kBeat});
      }
    }
  }
  return plan;
}

PlayPlan MakeMusicPlan(double start_seconds, double length_seconds) {
  if (!(std::abs(start_seconds) <= kFarthestPlayedSeconds)) {
    throw PlayPlanError("曲の " + std::to_string(static_cast<long long>(kFarthestPlayedSeconds)) +
                        " 秒より先は演奏できません");
  }
  if (!(length_seconds <= kLongestPlaySeconds)) {
    throw PlayPlanError("演奏が " + std::to_string(static_cast<int>(kLongestPlaySeconds / 60)) +
                        " 分を超えます");
  }
  PlayPlan plan;
  plan.start_seconds = start_seconds;
  plan.music_first_frame = Round(start_seconds * kOutputRate);
  plan.length = Round(length_seconds * kOutputRate);
  if (plan.length <= 0) throw PlayPlanError("演奏が一瞬もありません");
  // A single row at sample 0 gives RowAt an answer for the whole length.
  plan.rows.push_back({0, HeardRow{0, kFirstRow}});
  return plan;
}

HeardRow RowAt(const PlayPlan& plan, std::int64_t sample) {
  // The search finds the first row starting after the sample, and the one before it is heard. With
  // rows at 0, 6000 and 12000, sample 5999 gives the first and 6000 the second.
  const auto after = std::upper_bound(
      plan.rows.begin(), plan.rows.end(), sample,
      [](std::int64_t wanted, const RowStart& start) { return wanted < start.sample; });
  // A sample before the first row gets that row, and a plan without rows a default one.
  if (after == plan.rows.begin()) return plan.rows.empty() ? HeardRow{} : plan.rows.front().row;
  return std::prev(after)->row;
}

std::optional<std::int64_t> PlannedSample(const PlayPlan& plan, std::int64_t frames_played,
                                          bool loop) {
  if (frames_played < plan.length) return std::max<std::int64_t>(frames_played, 0);
  const std::int64_t loop_length = plan.length - plan.measure_start;
  // An empty loop part ends the play here, as the remainder below would divide by zero.
  if (!loop || loop_length <= 0) return std::nullopt;
  // With measure_start 96000 and length 192000, frame 300000 is 108000 past the first run, 12000
  // into its second repeat, so sample 108000.
  return plan.measure_start + (frames_played - plan.length) % loop_length;
}

}  // namespace quillforge
