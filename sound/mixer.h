// Mixing a play plan: the music from its matching frame and a generated click on each planned row.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "sound/decoded_music.h"
#include "sound/music_stretch.h"
#include "sound/play_plan.h"

namespace quillforge {

// The clicks' peak levels in 16-bit sample values: a step, a louder jump, a quieter metronome
// beat. A click starts at its peak on its planned sample and dies away within kClickFrames.
inline constexpr std::int16_t kStepClickLevel = 12000;
inline constexpr std::int16_t kJumpClickLevel = 18000;
inline constexpr std::int16_t kBeatClickLevel = 6000;
inline constexpr std::int64_t kClickFrames = 480;  // 10 ms

// The click of one kind, kClickFrames values, the first its level; the same on both channels.
const std::vector<std::int16_t>& ClickSound(ClickKind kind);

// The plan's sound, plan.length interleaved stereo frames: music frame i + music_first_frame under
// output frame i (silence before the music's start and after its end; no music: silence), or
// below full speed the music stretched from that frame (MusicStretch), each click added from its
// sample on, the sum held within 16 bits. A click reaching past the end is cut there.
std::vector<std::int16_t> MixPlan(const PlayPlan& plan, const DecodedMusic* music);

// The same mix for output frames first.. as many as out holds (interleaved stereo), so that a
// long play is made a piece at a time; the pieces put together are MixPlan's samples. For a plan
// at full speed only, where any piece may come first; a slower one is made in order (PlanMix).
void MixPlanFrames(const PlayPlan& plan, const DecodedMusic* music, std::int64_t first,
                   std::span<std::int16_t> out);

// MixPlan's samples for a plan below full speed whose music was stretched already: stretched is
// StretchedMusic of the plan's span (from music_first_frame, plan.length frames at its speed).
std::vector<std::int16_t> MixPlanOver(const PlayPlan& plan, const DecodedMusic& stretched);

// MixPlan's samples a piece at a time in order, at any speed: the stretch goes along with the
// pieces, so a long slow play is never stretched or held whole. The plan and the music must
// outlive it.
class PlanMix {
 public:
  PlanMix(const PlayPlan& plan, const DecodedMusic* music);
  ~PlanMix();
  PlanMix(const PlanMix&) = delete;
  PlanMix& operator=(const PlanMix&) = delete;

  // The next out.size() / 2 frames, from frame 0 on.
  void Next(std::span<std::int16_t> out);

 private:
  const PlayPlan& plan_;
  const DecodedMusic* music_;
  std::unique_ptr<MusicStretch> stretch_;  // below full speed with music
  std::int64_t next_frame_ = 0;
};

}  // namespace quillforge
