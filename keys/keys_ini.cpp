// The reader and writer of keys.ini, line by line.
#include "keys/keys_ini.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <optional>

#include "model/plain_text.h"

namespace quillforge {
namespace {

// Turns the text of keys.ini into settings plus a list of problems, and settings back into text.
// ReadKeysIni runs a fresh Reader, which cuts the text into lines for ReadLine; that follows the
// section headers and passes settings on to ReadGeneral or ReadKeys. A line that fails is noted
// through Problem and reading goes on with the next. Two maps remember what earlier lines claimed,
// so of two conflicting lines in the keys section the first good one applies.
enum class Section { kGeneral, kKeys, kOther };

constexpr std::string_view kLayoutSetting = "layout";

std::string_view Unquoted(std::string_view text) {
  text = TrimSpacesAndTabs(text);
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
    text = TrimSpacesAndTabs(text.substr(1, text.size() - 2));
  }
  return text;
}

// The text as the message quotes it: at most this many bytes of it, so that a long line of
// garbage makes a short message.
constexpr std::size_t kLongestQuote = 40;

std::string Quoted(std::string_view text) {
  std::string quoted = "\"";
  quoted += text.substr(0, kLongestQuote);
  if (text.size() > kLongestQuote) quoted += "...";
  quoted += "\"";
  return quoted;
}

// Splits at the commas first, then unquotes each piece. Empty pieces are dropped, so "A,,B" gives
// two items and a blank value none, which ReadKeys stores as an action without keys.
std::vector<std::string_view> Items(std::string_view value) {
  std::vector<std::string_view> items;
  while (true) {
    const std::size_t comma = value.find(',');
    const std::string_view item = Unquoted(value.substr(0, comma));
    if (!item.empty()) items.push_back(item);
    if (comma == std::string_view::npos) break;
    value.remove_prefix(comma + 1);
  }
  return items;
}

class Reader {
 public:
  KeysIniContents Read(std::string_view text) {
    // Left in place, the mark would stick to the first line, and a "[General]" there would not be
    // seen as a header.
    text.remove_prefix(ByteOrderMarkLength(text));
    int number = 0;
    while (!text.empty()) {
      const std::size_t end = text.find('\n');
      std::string_view line = text.substr(0, end);
      // The last line may lack a line end: npos + 1 would wrap to 0, remove nothing and loop
      // forever.
      text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
      ++number;
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      ReadLine(number, TrimSpacesAndTabs(line));
    }
    return std::move(contents_);
  }

 private:
  void ReadLine(int number, std::string_view line) {
    if (line.empty() || line.front() == ';' || line.front() == '#') return;
    if (line.front() == '[') {
      // A lone "[" is refused here too, so the size below is at least 2 and the subtraction cannot
      // wrap. The section stays as it was.
      if (line.back() != ']') return Problem(number, "節の名前が ] で終わっていません");
      const std::string_view name = TrimSpacesAndTabs(line.substr(1, line.size() - 2));
      section_ = EqualsIgnoringAsciiCase(name, "General") ? Section::kGeneral
                 : EqualsIgnoringAsciiCase(name, "keys")  ? Section::kKeys
                                                          : Section::kOther;
      return;
    }
    // Tested before the search for "=", so a setting line of a foreign section is no problem
    // whatever its form.
    if (section_ == Section::kOther) return;
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
      return Problem(number, "「名前=値」の形ではありません: " + Quoted(line));
    }
    const std::string_view name = TrimSpacesAndTabs(line.substr(0, equals));
    const std::string_view value = line.substr(equals + 1);
    if (section_ == Section::kGeneral) return ReadGeneral(number, name, Unquoted(value));
    ReadKeys(number, name, value);
  }

  void ReadGeneral(int number, std::string_view name, std::string_view value) {
    // The name must match in case, unlike a section's. A later layout line replaces an earlier one
    // without a problem.
    if (name != kLayoutSetting) return Problem(number, "不明な設定 " + Quoted(name));
    const std::optional<Layout> layout = LayoutNamed(value);
    if (!layout) {
      return Problem(number, "不明な配列 " + Quoted(value) + " (keypad か laptop です)");
    }
    contents_.settings.layout = *layout;
  }

  void ReadKeys(int number, std::string_view name, std::string_view value) {
    const std::optional<Action> action = ActionNamed(name);
    if (!action) return Problem(number, "不明な動作 " + Quoted(name));
    if (const auto given = line_of_action_.find(*action); given != line_of_action_.end()) {
      return Problem(number, std::string(name) + " は " + std::to_string(given->second) +
                                 " 行目で設定済みです");
    }
    std::vector<KeyChord> chords;
    for (const std::string_view item : Items(value)) {
      const std::optional<KeyChord> chord = ChordNamed(item);
      if (!chord) return Problem(number, "不明なキー " + Quoted(item));
      // The line's own chords enter action_of_chord_ only after the loop, so a repeat within the
      // line has to be looked for here.
      if (std::find(chords.begin(), chords.end(), *chord) != chords.end()) {
        return Problem(number, ChordName(*chord) + " が二度あります");
      }
      if (const auto owner = action_of_chord_.find(ChordName(*chord));
          owner != action_of_chord_.end()) {
        return Problem(number, ChordName(*chord) + " は " + std::string(ActionName(owner->second)) +
                                   " のキーです");
      }
      chords.push_back(*chord);
    }
    // Recorded only once every chord has passed: a refused line claims neither its action nor its
    // chords, and a later line can still set them.
    line_of_action_[*action] = number;
    for (const KeyChord& chord : chords) action_of_chord_[ChordName(chord)] = *action;
    contents_.settings.replaced[*action] = std::move(chords);
  }

  void Problem(int number, std::string what) {
    contents_.problems.push_back({number, std::move(what)});
  }

  KeysIniContents contents_;
  Section section_ = Section::kGeneral;
  std::map<Action, int> line_of_action_;
  std::map<std::string, Action> action_of_chord_;
};

}  // namespace

KeysIniContents ReadKeysIni(std::string_view text) {
  return Reader().Read(text);
}

// An action with no chords is still written, as its name and "=", because leaving it out would
// lose that its keys were taken away.
std::string WriteKeysIni(const KeySettings& settings) {
  std::string text = "[General]\n";
  text += std::string(kLayoutSetting) + "=" + std::string(LayoutName(settings.layout)) + "\n";
  if (settings.replaced.empty()) return text;
  text += "\n[keys]\n";
  for (const auto& [action, chords] : settings.replaced) {
    text += ActionName(action);
    text += "=";
    for (std::size_t i = 0; i < chords.size(); ++i) {
      if (i > 0) text += ", ";
      text += ChordName(chords[i]);
    }
    text += "\n";
  }
  return text;
}

}  // namespace quillforge
