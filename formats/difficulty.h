// The difficulties a chart is exported as, and their names in each format.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "formats/simfile_format.h"

namespace quillforge {

// An Edit chart is an author's own: a file may hold several, told apart by their descriptions.
enum class Difficulty { kBeginner, kEasy, kMedium, kHard, kChallenge, kEdit };

inline constexpr std::array<Difficulty, 6> kDifficulties{
    Difficulty::kBeginner, Difficulty::kEasy, Difficulty::kMedium,
    Difficulty::kHard,     Difficulty::kChallenge, Difficulty::kEdit};

// "Beginner", "Easy", "Medium", "Hard", "Challenge", "Edit": the .sm and .ssc names.
std::string_view DifficultyName(Difficulty difficulty);

// "BEGINNER", "BASIC", "ANOTHER", "MANIAC", "SMANIAC": the .dwi names; empty for Edit, which
// .dwi has not.
std::string_view DwiDifficultyName(Difficulty difficulty);

// Why the format cannot hold a chart of this difficulty; nothing when it can.
std::optional<std::string> DifficultyFault(SimfileFormat format, Difficulty difficulty);

// The name the format writes: DwiDifficultyName for .dwi, DifficultyName otherwise.
std::string_view DifficultyNameIn(SimfileFormat format, Difficulty difficulty);

// Reads a difficulty as files in the wild name it, in any case: the six names, the .dwi
// names, and the older names that the games still read ("Light", "Standard", "Heavy",
// "Expert", "Oni" and the like). Anything else gives nothing.
std::optional<Difficulty> DifficultyFromAnyName(std::string_view name);

}  // namespace quillforge
