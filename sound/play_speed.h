// The speeds a play may take, in percent of the song's own: 50 to 100 in steps of 10.
#pragma once

namespace quillforge {

inline constexpr int kSlowestSpeedPercent = 50;
inline constexpr int kFullSpeedPercent = 100;
inline constexpr int kSpeedStepPercent = 10;

// Whether a play may take this speed: one of 50, 60, ..., 100.
constexpr bool IsPlaySpeed(int percent) {
  return percent >= kSlowestSpeedPercent && percent <= kFullSpeedPercent &&
         percent % kSpeedStepPercent == 0;
}

// One step slower or faster, held within 50..100.
constexpr int SlowerSpeed(int percent) {
  return percent - kSpeedStepPercent < kSlowestSpeedPercent ? kSlowestSpeedPercent
                                                            : percent - kSpeedStepPercent;
}
constexpr int FasterSpeed(int percent) {
  return percent + kSpeedStepPercent > kFullSpeedPercent ? kFullSpeedPercent
                                                         : percent + kSpeedStepPercent;
}

}  // namespace quillforge
