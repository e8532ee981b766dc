// The five difficulties a chart is exported as, and their names in each format.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "formats/simfile_format.h"

namespace quillforge {

enum class Difficulty { kBeginner, kEasy, kMedium, kHard, kChallenge };

inline constexpr std::array<Difficulty, 5> kDifficulties{Difficulty::kBeginner, Difficulty::kEasy,
                                                         Difficulty::kMedium, Difficulty::kHard,
                                                         Difficulty::kChallenge};

// "Beginner", "Easy", "Medium", "Hard", "Challenge": the .sm and .ssc names.
std::string_view DifficultyName(Difficulty difficulty);

// "BEGINNER", "BASIC", "ANOTHER", "MANIAC", "SMANIAC": the .dwi names.
std::string_view DwiDifficultyName(Difficulty difficulty);

// The name the format writes: DwiDifficultyName for .dwi, DifficultyName otherwise.
std::string_view DifficultyNameIn(SimfileFormat format, Difficulty difficulty);

// Reads a difficulty as files in the wild name it, in any case: the five names, the .dwi
// names, and the older names that the games still read ("Light", "Standard", "Heavy",
// "Expert", "Oni" and the like). "Edit" and anything else give nothing.
std::optional<Difficulty> DifficultyFromAnyName(std::string_view name);

}  // namespace quillforge
