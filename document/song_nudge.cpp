// Each nudge's step and the label of its value.
#include "document/song_nudge.h"

#include <cmath>

#include "formats/decimal_text.h"

namespace quillforge {
namespace {

// A simfile keeps six decimals: the nudged values stay on that grid.
double RoundToSixDecimals(double value) {
  return std::round(value * 1e6) / 1e6;
}

// Half a beat at this BPM, in seconds.
double HalfBeatSeconds(double bpm) {
  return 30.0 / bpm;
}

double StepSize(const SongNudge& nudge, double bpm) {
  switch (nudge.step) {
    case NudgeStep::kOffsetMillisecond:
      return 0.001;
    case NudgeStep::kOffsetTenMilliseconds:
      return 0.01;
    case NudgeStep::kOffsetHalfBeat:
      return HalfBeatSeconds(bpm);
    case NudgeStep::kBpmHundredth:
      return 0.01;
    case NudgeStep::kBpmOne:
      return 1;
  }
  return 0;
}

}  // namespace

bool NudgesBpm(const SongNudge& nudge) {
  return nudge.step == NudgeStep::kBpmHundredth || nudge.step == NudgeStep::kBpmOne;
}

std::optional<SongValues> NudgedValues(const SongValues& values, const SongNudge& nudge) {
  const double step = StepSize(nudge, values.bpm) * (nudge.up ? 1 : -1);
  SongValues after = values;
  if (NudgesBpm(nudge)) {
    after.bpm = RoundToSixDecimals(values.bpm + step);
    if (!(after.bpm > 0 && after.bpm < kBpmLimit)) return std::nullopt;
  } else {
    after.offset = RoundToSixDecimals(values.offset + step);
    if (!(std::abs(after.offset) <= kOffsetLimit)) return std::nullopt;
  }
  return after;
}

std::string NudgeLabel(const SongValues& values, const SongNudge& nudge) {
  if (NudgesBpm(nudge)) return FormatFixed(values.bpm, 2);
  const std::string offset = FormatFixed(values.offset, 3);
  return (offset.front() == '-' || offset == "0.000" ? "" : "+") + offset + "s";
}

}  // namespace quillforge
