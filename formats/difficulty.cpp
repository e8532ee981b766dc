// The difficulty names, one table for writing and one for reading.
#include "formats/difficulty.h"

#include "model/plain_text.h"

namespace quillforge {
namespace {

// The names each format writes, in the order of the enumeration.
struct WrittenNames {
  std::string_view sm;
  std::string_view dwi;
};
constexpr std::array<WrittenNames, kDifficulties.size()> kWrittenNames{{
    {"Beginner", "BEGINNER"},
    {"Easy", "BASIC"},
    {"Medium", "ANOTHER"},
    {"Hard", "MANIAC"},
    {"Challenge", "SMANIAC"},
}};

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

}  // namespace

std::string_view DifficultyName(Difficulty difficulty) {
  return kWrittenNames[static_cast<std::size_t>(difficulty)].sm;
}

std::string_view DwiDifficultyName(Difficulty difficulty) {
  return kWrittenNames[static_cast<std::size_t>(difficulty)].dwi;
}

std::string_view DifficultyNameIn(SimfileFormat format, Difficulty difficulty) {
  return format == SimfileFormat::kDwi ? DwiDifficultyName(difficulty) : DifficultyName(difficulty);
}

std::optional<Difficulty> DifficultyFromAnyName(std::string_view name) {
  for (const KnownName& known : kKnownNames) {
    if (EqualsIgnoringAsciiCase(name, known.name)) return known.difficulty;
  }
  return std::nullopt;
}

}  // namespace quillforge
