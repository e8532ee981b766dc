// A song's tempo and first beat found in its decoded music, with the alternatives an author
// needs: double, half, and the same tempo half a beat later.
#pragma once

#include <atomic>
#include <optional>
#include <string>
#include <vector>

#include "sound/decoded_music.h"
#include "sync/beat_tracker.h"

namespace quillforge {

enum class TempoKind { kBest, kDouble, kHalf, kHalfBeatLater };

struct TempoCandidate {
  double bpm = 0;
  // As the .sm #OFFSET: beat 0 falls -offset seconds into the music.
  double offset = 0;
  TempoKind kind = TempoKind::kBest;

  bool operator==(const TempoCandidate&) const = default;
};

struct TempoResult {
  // The best first, then double, half and half a beat later; empty when no tempo was found.
  std::vector<TempoCandidate> candidates;
  // The tempo changes in the song: the candidates are of its longest steady part, from..to
  // seconds into the music.
  bool tempo_changes = false;
  double steady_from = 0;
  double steady_to = 0;
};

// The candidates of a tempo whose beat 0 falls first_beat seconds into the music.
std::vector<TempoCandidate> CandidatesOf(double bpm, double first_beat);

// The beats tracked in the music, fitted (sync/beat_fit.h). Nothing when cancel turns true.
std::optional<TempoResult> DetectTempo(const DecodedMusic& music,
                                       const std::atomic<bool>* cancel = nullptr,
                                       const ProgressFunction& progress = {});

// "best", "double", "half", "half-beat-later".
const char* KindName(TempoKind kind);

}  // namespace quillforge
