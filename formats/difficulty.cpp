// The difficulty names: those each format writes come from the format table; these are read.
#include "formats/difficulty.h"

#include <cctype>
#include <string>

#include "formats/format_table.h"
#include "model/plain_text.h"

namespace quillforge {
namespace {

// Several names may share a difficulty, so the table is read one way only, from name to
// difficulty. It must keep every name the format table writes, or an exported chart would not be
// found again: "BASIC" has to read back as kEasy.
struct KnownName {
  std::string_view name;  // lowercase
  Difficulty difficulty;
};

// Every name the games read for the five difficulties.
constexpr std::array<KnownName, 18> kKnownNames{{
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
    {"edit", Difficulty::kEdit},
}};

}  // namespace

std::string_view DifficultyName(Difficulty difficulty) {
  // The .ssc row holds the same six names, so the .sm row answers for both.
  return DifficultyNameIn(SimfileFormat::kSm, difficulty);
}

std::string_view DwiDifficultyName(Difficulty difficulty) {
  return DifficultyNameIn(SimfileFormat::kDwi, difficulty);
}

std::string_view DifficultyNameIn(SimfileFormat format, Difficulty difficulty) {
  // The enum value is the index, so each row of the format table must list its names in the order
  // of Difficulty. kEdit is 5, and the sixth .dwi name is "".
  return RowOf(format).difficulty_names[static_cast<std::size_t>(difficulty)].value;
}

std::optional<std::string> DifficultyFault(SimfileFormat format, Difficulty difficulty) {
  // An empty name in the format table is the only sign that a format lacks the difficulty.
  if (!DifficultyNameIn(format, difficulty).empty()) return std::nullopt;
  std::string format_name(FormatExtension(format));
  for (char& letter : format_name) {
    // toupper is undefined for negative values, hence the cast to unsigned char first. "dwi"
    // becomes "DWI".
    letter = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  }
  // The difficulty is given by its .sm name, as the format at fault has none for it.
  return "難易度 " + std::string(DifficultyName(difficulty)) + " は " + format_name +
         " に書き出せません (.sm か .ssc に書き出してください)";
}

// The whole name must match, so callers trim it first, as the chart readers do.
std::optional<Difficulty> DifficultyFromAnyName(std::string_view name) {
  for (const KnownName& known : kKnownNames) {
    if (EqualsIgnoringAsciiCase(name, known.name)) return known.difficulty;
  }
  return std::nullopt;
}

}  // namespace quillforge
