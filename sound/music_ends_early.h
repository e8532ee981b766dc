// Telling a music file that ends before its song does (a download cut short): what its header
// states against what its samples hold.
#pragma once

#include <sndfile.h>

#include <cstdint>
#include <optional>
#include <string>

namespace quillforge {

// The size of a WAV's data chunk as its header states it, read before libsndfile opens the
// source (libsndfile takes what the file holds instead); nothing for other files and for the
// sizes a streaming writer leaves unstated (0, all ones). Leaves the source at its start.
std::optional<std::uint32_t> StatedWavDataBytes(SF_VIRTUAL_IO& io, void* source);

// The user's message, naming the file, when the held_frames the file gave fall short of the
// song's length by its header (libsndfile's for most formats, the stated data size for a WAV),
// or when it is an Ogg stream whose end libsndfile did not find (it lacks its last page);
// nothing when the file holds its whole song.
std::optional<std::string> EndsEarlyMessage(const std::string& name, const SF_INFO& info,
                                            std::optional<std::uint32_t> stated_wav_bytes,
                                            sf_count_t held_frames);

}  // namespace quillforge
