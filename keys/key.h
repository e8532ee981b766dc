// The keys by their place on the keyboard, named with the W3C UI Events `code` names, and the
// modifiers a binding asks for.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace quillforge {

// One physical key each, named by where it sits on a US keyboard: KeyQ is the key right of Tab on
// every layout, whether it prints Q or A. The keypad keys are keys of their own, whatever NumLock
// says. Modifier keys, NumLock and CapsLock are no keys of a binding.
enum class Key : std::uint8_t {
  kKeypad0,
  kKeypad1,
  kKeypad2,
  kKeypad3,
  kKeypad4,
  kKeypad5,
  kKeypad6,
  kKeypad7,
  kKeypad8,
  kKeypad9,
  kKeypadAdd,
  kKeypadDivide,
  kKeypadMultiply,
  kKeypadSubtract,
  kKeypadEnter,
  kKeypadDecimal,
  kBackspace,
  kEnter,
  kSpace,
  kTab,
  kEscape,
  kUp,
  kDown,
  kLeft,
  kRight,
  kInsert,
  kDelete,
  kHome,
  kEnd,
  kPageUp,
  kPageDown,
  kLetterA,
  kLetterB,
  kLetterC,
  kLetterD,
  kLetterE,
  kLetterF,
  kLetterG,
  kLetterH,
  kLetterI,
  kLetterJ,
  kLetterK,
  kLetterL,
  kLetterM,
  kLetterN,
  kLetterO,
  kLetterP,
  kLetterQ,
  kLetterR,
  kLetterS,
  kLetterT,
  kLetterU,
  kLetterV,
  kLetterW,
  kLetterX,
  kLetterY,
  kLetterZ,
  kDigit0,
  kDigit1,
  kDigit2,
  kDigit3,
  kDigit4,
  kDigit5,
  kDigit6,
  kDigit7,
  kDigit8,
  kDigit9,
  kMinus,
  kEqual,
  kBracketLeft,
  kBracketRight,
  kBackslash,
  kSemicolon,
  kQuote,
  kBackquote,
  kComma,
  kPeriod,
  kSlash,
  kIntlBackslash,
  kIntlRo,
  kIntlYen,
  kF1,
  kF2,
  kF3,
  kF4,
  kF5,
  kF6,
  kF7,
  kF8,
  kF9,
  kF10,
  kF11,
  kF12,
  kOther,  // any key not above
};

// The modifiers held at a key's release that a binding can ask for.
struct KeyModifiers {
  bool ctrl = false;
  bool shift = false;
  bool alt = false;
  bool operator==(const KeyModifiers&) const = default;
};

// A key with the modifiers written before it: "Ctrl+Shift+KeyZ".
struct KeyChord {
  Key key = Key::kOther;
  KeyModifiers modifiers;
  bool operator==(const KeyChord&) const = default;
};

// Every key but kOther, in the order above.
std::span<const Key> AllKeys();

// The key's W3C `code` name ("Numpad8", "KeyU", "Semicolon"); "" for kOther.
std::string_view KeyName(Key key);
// The key of that name, in any mix of upper and lower case; nothing for any other text.
std::optional<Key> KeyNamed(std::string_view name);

// The key whose Linux input code (evdev, as the kernel numbers keys) is `code`: the X11 and
// Wayland keycode less 8. Key::kOther for a code of no key above.
Key KeyOfLinuxCode(std::uint32_t code);
// The reverse: the key's Linux input code; 0 for kOther.
std::uint32_t LinuxCodeOf(Key key);

// "Ctrl+Shift+Alt+" in that order, then the key's name.
std::string ChordName(const KeyChord& chord);
// A chord as ChordName writes it; the modifiers (Ctrl, Shift, Alt) in any order and case, each
// once, spaces around "+" allowed. Nothing for anything else, a bare modifier among them.
std::optional<KeyChord> ChordNamed(std::string_view text);

}  // namespace quillforge
