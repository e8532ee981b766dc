// Running "quillforge sync": the music's tempo and first beat, the best first, as lines or JSON.
#pragma once

#include <cstdio>
#include <string>

#include "cli/sync_arguments.h"
#include "sync/tempo_detection.h"

namespace quillforge {

// One line a candidate, "140.000 BPM, offset -0.123 s", the best first.
std::string TempoLines(const TempoResult& result);
// One JSON array of {"bpm", "offset", "kind"}, the best first; numbers to six decimals.
std::string TempoJson(const TempoResult& result);

// Decodes the music as the window would and finds its tempo. Returns 0 with the candidates on
// out; 1 with "quillforge: <message>" on errors when the music cannot be read or has no tempo.
// A song whose tempo changes is said on errors too (status 0).
int RunSyncCommand(const SyncArguments& arguments, std::FILE* out, std::FILE* errors);

}  // namespace quillforge
