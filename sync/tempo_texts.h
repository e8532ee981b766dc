// What the user is told of a tempo search, in the window and on the command line.
#pragma once

#include <string>

#include "sync/tempo_detection.h"

namespace quillforge {

// The music has no beat to follow (silence, noise, speech): never a guess.
std::string NoTempoText(const std::string& music);
// The tempo changes: which part the tempo is of.
std::string TempoChangesText(const TempoResult& result);
// An offset in seconds as shown, to the millisecond: "-0.123", and "0.000" for one that rounds to
// zero from either side.
std::string OffsetText(double seconds);

}  // namespace quillforge
