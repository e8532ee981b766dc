// The song's timing as simfiles state it: where beat 0 falls in the music, and the values that
// take effect at beats (BPM changes, stops). One type for every value at a beat, and the one
// rule of what of it can be played.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

namespace quillforge {

// A value that takes effect at a beat: a BPM, or a stop's length in seconds.
struct BeatValue {
  double beat = 0;
  double value = 0;
  bool operator==(const BeatValue&) const = default;
};

// What the games play without any usable BPM.
inline constexpr double kBpmWithoutTempo = 60;

// Beat 0 falls -offset seconds into the music (.sm's #OFFSET); from each BPM's beat on the song
// runs at that many beats a minute, the first also before its beat (a lead-in before beat 0);
// at a stop's beat the song holds still for its seconds, after a row on that very beat sounds.
struct SongTiming {
  double offset = 0;
  std::vector<BeatValue> bpms{{0, 120}};
  std::vector<BeatValue> stops;
  bool operator==(const SongTiming&) const = default;
};

// What can be played of a timing, sorted by beat: the BPM in force at beat 0 (the last given at
// or before it; earlier ones never sound) moved to beat 0, then the later ones; stops of a
// positive length at a beat from 0 on. Left out, and told by `dropped` so that the caller can
// say so once: BPMs that are not a positive finite number (an .ssc's negative BPMs, say) and
// stops of a negative or unusable length (the games' warps). A stop of zero is nothing to play.
// With no usable BPM the song runs at kBpmWithoutTempo; an unusable offset counts as 0.
struct PlayableTiming {
  SongTiming timing;
  bool dropped = false;
};
PlayableTiming MakePlayable(const SongTiming& timing);

// The BPMs as written that play, by that rule: indexes into bpms in the order they play; the
// first is the one in force at beat 0, which plays from beat 0 whatever beat it names.
std::vector<std::size_t> PlayedBpms(const std::vector<BeatValue>& bpms);

// The BPM in force at beat 0 of BPMs as written; nothing when none is usable.
std::optional<double> BpmAtBeatZero(const std::vector<BeatValue>& bpms);

}  // namespace quillforge
