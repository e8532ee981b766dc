// The difficulty names, one table for writing and one for reading.
#include "formats/difficulty.h"

namespace quillforge {
namespace {

struct KnownName {
  std::string_view name;  // lowercase
  Difficulty difficulty;
};

// Every name the games read for the five difficulties.
constexpr std::array<KnownName, 17> kKnownNames{{
    {"beginner", Difficulty::kBeginner},
    {"easy", Difficulty::kEasy},
    {"basic", Difficulty::kEasy},
    {"light", Difficulty::kEasy},
    {"medium", Difficulty::kMedium},
    {"another", Difficulty::kMedium},
    {"trick", Difficulty::kMedium},
    {"standard", Difficulty::kMedium},
    {"difficult", Difficulty::kMedium},
    {"hard", Difficulty::kHard},
    {"ssr", Difficulty::kHard},
    {"maniac", Difficulty::kHard},
    {"heavy", Difficulty::kHard},
    {"challenge", Difficulty::kChallenge},
    {"smaniac", Difficulty::kChallenge},
    {"expert", Difficulty::kChallenge},
    {"oni", Difficulty::kChallenge},
}};

char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsIgnoringCase(std::string_view text, std::string_view lowercase) {
  if (text.size() != lowercase.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (Lower(text[i]) != lowercase[i]) return false;
  }
  return true;
}

}  // namespace

std::string_view DifficultyName(Difficulty difficulty) {
  switch (difficulty) {
    case Difficulty::kBeginner:
      return "Beginner";
    case Difficulty::kEasy:
      return "Easy";
    case Difficulty::kMedium:
      return "Medium";
    case Difficulty::kHard:
      return "Hard";
    case Difficulty::kChallenge:
      return "Challenge";
  }
  return "";
}

std::string_view DwiDifficultyName(Difficulty difficulty) {
  switch (difficulty) {
    case Difficulty::kBeginner:
      return "BEGINNER";
    case Difficulty::kEasy:
      return "BASIC";
    case Difficulty::kMedium:
      return "ANOTHER";
    case Difficulty::kHard:
      return "MANIAC";
    case Difficulty::kChallenge:
      return "SMANIAC";
  }
  return "";
}

std::string_view DifficultyNameIn(SimfileFormat format, Difficulty difficulty) {
  return format == SimfileFormat::kDwi ? DwiDifficultyName(difficulty) : DifficultyName(difficulty);
}

std::optional<Difficulty> DifficultyFromAnyName(std::string_view name) {
  for (const KnownName& known : kKnownNames) {
    if (EqualsIgnoringCase(name, known.name)) return known.difficulty;
  }
  return std::nullopt;
}

}  // namespace quillforge
