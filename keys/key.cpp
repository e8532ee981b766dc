// The table of keys: each one's W3C name and Linux input code.
#include "keys/key.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "model/plain_text.h"

namespace quillforge {
namespace {

// Ties each key to its W3C name and its Linux input code in one constant table, and reads and
// writes chords as text on top of it. Rows follow the enum, so going from a key to its name or
// code is an index, while going from a name or code to the key is a scan. kOther has no row and is
// handled apart in each direction. ChordName and ChordNamed use the name lookups for the key part
// and treat the modifiers themselves.
struct KeyRow {
  Key key;
  std::string_view name;
  // No two rows share a code and none has 0, which leaves 0 free to stand for kOther.
  std::uint32_t linux_code;  // linux/input-event-codes.h
};

// One row per key, in the order of the enum.
constexpr KeyRow kKeyRows[] = {
    {Key::kKeypad0, "Numpad0", 82},
    {Key::kKeypad1, "Numpad1", 79},
    {Key::kKeypad2, "Numpad2", 80},
    {Key::kKeypad3, "Numpad3", 81},
    {Key::kKeypad4, "Numpad4", 75},
    {Key::kKeypad5, "Numpad5", 76},
    {Key::kKeypad6, "Numpad6", 77},
    {Key::kKeypad7, "Numpad7", 71},
    {Key::kKeypad8, "Numpad8", 72},
    {Key::kKeypad9, "Numpad9", 73},
    {Key::kKeypadAdd, "NumpadAdd", 78},
    {Key::kKeypadDivide, "NumpadDivide", 98},
    {Key::kKeypadMultiply, "NumpadMultiply", 55},
    {Key::kKeypadSubtract, "NumpadSubtract", 74},
    {Key::kKeypadEnter, "NumpadEnter", 96},
    {Key::kKeypadDecimal, "NumpadDecimal", 83},
    {Key::kBackspace, "Backspace", 14},
    {Key::kEnter, "Enter", 28},
    {Key::kSpace, "Space", 57},
    {Key::kTab, "Tab", 15},
    {Key::kEscape, "Escape", 1},
    {Key::kUp, "ArrowUp", 103},
    {Key::kDown, "ArrowDown", 108},
    {Key::kLeft, "ArrowLeft", 105},
    {Key::kRight, "ArrowRight", 106},
    {Key::kInsert, "Insert", 110},
    {Key::kDelete, "Delete", 111},
    {Key::kHome, "Home", 102},
    {Key::kEnd, "End", 107},
    {Key::kPageUp, "PageUp", 104},
    {Key::kPageDown, "PageDown", 109},
    {Key::kLetterA, "KeyA", 30},
    {Key::kLetterB, "KeyB", 48},
    {Key::kLetterC, "KeyC", 46},
    {Key::kLetterD, "KeyD", 32},
    {Key::kLetterE, "KeyE", 18},
    {Key::kLetterF, "KeyF", 33},
    {Key::kLetterG, "KeyG", 34},
    {Key::kLetterH, "KeyH", 35},
    {Key::kLetterI, "KeyI", 23},
    {Key::kLetterJ, "KeyJ", 36},
    {Key::kLetterK, "KeyK", 37},
    {Key::kLetterL, "KeyL", 38},
    {Key::kLetterM, "KeyM", 50},
    {Key::kLetterN, "KeyN", 49},
    {Key::kLetterO, "KeyO", 24},
    {Key::kLetterP, "KeyP", 25},
    {Key::kLetterQ, "KeyQ", 16},
    {Key::kLetterR, "KeyR", 19},
    {Key::kLetterS, "KeyS", 31},
    {Key::kLetterT, "KeyT", 20},
    {Key::kLetterU, "KeyU", 22},
    {Key::kLetterV, "KeyV", 47},
    {Key::kLetterW, "KeyW", 17},
    {Key::kLetterX, "KeyX", 45},
    {Key::kLetterY, "KeyY", 21},
    {Key::kLetterZ, "KeyZ", 44},
    {Key::kDigit0, "Digit0", 11},
    {Key::kDigit1, "Digit1", 2},
    {Key::kDigit2, "Digit2", 3},
    {Key::kDigit3, "Digit3", 4},
    {Key::kDigit4, "Digit4", 5},
    {Key::kDigit5, "Digit5", 6},
    {Key::kDigit6, "Digit6", 7},
    {Key::kDigit7, "Digit7", 8},
    {Key::kDigit8, "Digit8", 9},
    {Key::kDigit9, "Digit9", 10},
    {Key::kMinus, "Minus", 12},
    {Key::kEqual, "Equal", 13},
    {Key::kBracketLeft, "BracketLeft", 26},
    {Key::kBracketRight, "BracketRight", 27},
    {Key::kBackslash, "Backslash", 43},
    {Key::kSemicolon, "Semicolon", 39},
    {Key::kQuote, "Quote", 40},
    {Key::kBackquote, "Backquote", 41},
    {Key::kComma, "Comma", 51},
    {Key::kPeriod, "Period", 52},
    {Key::kSlash, "Slash", 53},
    {Key::kIntlBackslash, "IntlBackslash", 86},
    {Key::kIntlRo, "IntlRo", 89},
    {Key::kIntlYen, "IntlYen", 124},
    {Key::kF1, "F1", 59},
    {Key::kF2, "F2", 60},
    {Key::kF3, "F3", 61},
    {Key::kF4, "F4", 62},
    {Key::kF5, "F5", 63},
    {Key::kF6, "F6", 64},
    {Key::kF7, "F7", 65},
    {Key::kF8, "F8", 66},
    {Key::kF9, "F9", 67},
    {Key::kF10, "F10", 68},
    {Key::kF11, "F11", 87},
    {Key::kF12, "F12", 88},
};

constexpr std::size_t kKeyCount = std::size(kKeyRows);

constexpr bool RowsFollowTheEnum() {
  for (std::size_t i = 0; i < kKeyCount; ++i) {
    if (static_cast<std::size_t>(kKeyRows[i].key) != i) return false;
  }
  // kOther directly follows the last key with a row, so its value must equal the row count. A key
  // added before kOther without a row stops the build here or in the loop.
  return static_cast<std::size_t>(Key::kOther) == kKeyCount;
}
static_assert(RowsFollowTheEnum(), "one row per key, in the order of the enum, up to kOther");

constexpr std::array<Key, kKeyCount> kAllKeys = [] {
  std::array<Key, kKeyCount> keys{};
  for (std::size_t i = 0; i < kKeyCount; ++i) keys[i] = kKeyRows[i].key;
  return keys;
}();

}  // namespace

std::span<const Key> AllKeys() {
  return kAllKeys;
}

std::string_view KeyName(Key key) {
  // The value of kOther is one past the last row, so it must return before the table is indexed.
  if (key == Key::kOther) return {};
  return kKeyRows[static_cast<std::size_t>(key)].name;
}

// No row belongs to kOther, so a name can never produce it, and ChordNamed never returns a chord
// without a real key.
std::optional<Key> KeyNamed(std::string_view name) {
  const auto* row = std::find_if(std::begin(kKeyRows), std::end(kKeyRows), [name](const KeyRow& r) {
    return EqualsIgnoringAsciiCase(r.name, name);
  });
  if (row == std::end(kKeyRows)) return std::nullopt;
  return row->key;
}

// Scans because the codes don't follow the enum: 30 gives kLetterA, 48 gives kLetterB. The code 0
// is in no row and gives kOther, which matches what LinuxCodeOf returns for kOther.
Key KeyOfLinuxCode(std::uint32_t code) {
  const auto* row = std::find_if(std::begin(kKeyRows), std::end(kKeyRows),
                                 [code](const KeyRow& r) { return r.linux_code == code; });
  return row == std::end(kKeyRows) ? Key::kOther : row->key;
}

std::uint32_t LinuxCodeOf(Key key) {
  if (key == Key::kOther) return 0;
  return kKeyRows[static_cast<std::size_t>(key)].linux_code;
}

// The fixed order gives equal chords equal text. With kOther the key part is empty, so the result,
// such as "Ctrl+", is not a text that ChordNamed reads back.
std::string ChordName(const KeyChord& chord) {
  std::string name;
  if (chord.modifiers.ctrl) name += "Ctrl+";
  if (chord.modifiers.shift) name += "Shift+";
  if (chord.modifiers.alt) name += "Alt+";
  name += KeyName(chord.key);
  return name;
}

// Takes one modifier off the front per pass until no "+" is left; the rest is the key. "shift +
// ctrl+keyz" sets shift, then ctrl, then finds KeyZ. The split is unambiguous because no key name
// contains "+": the keypad's plus is "NumpadAdd".
std::optional<KeyChord> ChordNamed(std::string_view text) {
  KeyChord chord;
  for (;;) {
    const std::size_t plus = text.find('+');
    if (plus == std::string_view::npos) break;
    const std::string_view modifier = TrimSpacesAndTabs(text.substr(0, plus));
    // Points at the modifier this part names and stays null when it names none, as with the empty
    // part before a leading "+".
    bool* flag = nullptr;
    if (EqualsIgnoringAsciiCase(modifier, "ctrl")) flag = &chord.modifiers.ctrl;
    if (EqualsIgnoringAsciiCase(modifier, "shift")) flag = &chord.modifiers.shift;
    if (EqualsIgnoringAsciiCase(modifier, "alt")) flag = &chord.modifiers.alt;
    // A flag already set means the modifier is written twice: "Ctrl+Ctrl+KeyA" is refused, not
    // folded into one.
    if (flag == nullptr || *flag) return std::nullopt;
    *flag = true;
    // Drops the modifier and its "+", so the text shrinks on each pass and the loop ends.
    text.remove_prefix(plus + 1);
  }
  // A bare "Ctrl" has no "+" and arrives here as a key name, which no row has.
  const std::optional<Key> key = KeyNamed(TrimSpacesAndTabs(text));
  if (!key) return std::nullopt;
  chord.key = *key;
  return chord;
}

}  // namespace quillforge
