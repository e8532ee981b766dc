// Tracking, fitting and the alternatives, in that order.
#include "sync/tempo_detection.h"

#include "sync/beat_fit.h"

namespace quillforge {

// The tracked beats and onsets go into one fit, and the fitted tempo comes out as four candidates,
// best first. An offset is the negated time of beat 0: at 120 BPM with the first beat at 0.5 s,
// the first three get -0.5 and the last, half a beat or 0.25 s later, gets -0.75. The tempo is a
// divisor, so it must not be 0.
std::vector<TempoCandidate> CandidatesOf(double bpm, double first_beat) {
  const double beat = 60.0 / bpm;
  return {{bpm, -first_beat, TempoKind::kBest},
          {2 * bpm, -first_beat, TempoKind::kDouble},
          {bpm / 2, -first_beat, TempoKind::kHalf},
          {bpm, -(first_beat + beat / 2), TempoKind::kHalfBeatLater}};
}

std::optional<TempoResult> DetectTempo(const DecodedMusic& music, const std::atomic<bool>* cancel,
                                       const ProgressFunction& progress) {
  const std::optional<TrackedBeats> tracked = TrackBeats(music, cancel, progress);
  // Nothing means a cancelled search, while music without a fitting tempo still gives a result,
  // with no candidates.
  if (!tracked) return std::nullopt;
  TempoResult result;
  if (const std::optional<TempoFit> fit = FitTempo(tracked->beats, tracked->onsets)) {
    result.candidates = CandidatesOf(fit->bpm, fit->first_beat);
    result.tempo_changes = fit->tempo_changes;
    result.steady_from = fit->steady_from;
    result.steady_to = fit->steady_to;
  }
  return result;
}

const char* KindName(TempoKind kind) {
  switch (kind) {
    case TempoKind::kBest:
      return "best";
    case TempoKind::kDouble:
      return "double";
    case TempoKind::kHalf:
      return "half";
    case TempoKind::kHalfBeatLater:
      return "half-beat-later";
  }
  return "best";
}

}  // namespace quillforge
