// The checks on what the user typed, with messages that name what is wrong.
#include "formats/song_settings.h"

#include <cstdio>
#include <optional>

namespace quillforge {
namespace {

// Checks song settings and returns a message that begins with the field's label, or nothing when
// the value can be written. TextFault reports the first fault it meets in a text. Both it and
// IsUtf8 step over ASCII one byte at a time and pass other bytes to DecodeUtf8, moving on by the
// length it returns. The number checks compare one value with its limits. No state is kept between
// calls.
std::string Quoted(std::string_view mark) {
  return "「" + std::string(mark) + "」";
}

std::string ByteCode(unsigned char c) {
  char code[8];
  std::snprintf(code, sizeof code, "0x%02X", c);
  return code;
}

// At least four digits, so 0x85 shows as U+0085; the highest code point, U+10FFFF, still fits the
// buffer.
std::string CodePoint(char32_t code) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(code));
  return text;
}

struct Utf8Character {
  char32_t code;
  std::size_t length;
};

// The well-formed UTF-8 character at `at`: no overlong forms, no surrogates, nothing above
// U+10FFFF.
std::optional<Utf8Character> DecodeUtf8(std::string_view text, std::size_t at) {
  // `at` must lie inside the text, because the lead byte is read before any length check.
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
  const unsigned char lead = byte(0);
  std::size_t length = 0;
  char32_t code = 0;
  char32_t lowest = 0;
  // 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1F;
    lowest = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0F;
    lowest = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07;
    lowest = 0x10000;
  } else {
    return std::nullopt;
  }
  // A character cut off by the end of the text is refused before its missing bytes are read.
  if (at + length > text.size()) return std::nullopt;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return std::nullopt;
    // Each following byte adds six bits: E3 81 82 goes from 0x3 to 0xC1 to 0x3042.
    code = (code << 6) | (byte(i) & 0x3F);
  }
  // Some bad forms pass the byte tests and show only in the result: E0 80 80 gives 0, below 0x800,
  // and F4 90 80 80 gives 0x110000.
  if (code < lowest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return std::nullopt;
  return Utf8Character{code, length};
}

}  // namespace

bool IsUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    if (static_cast<unsigned char>(text[i]) < 0x80) {
      ++i;
      continue;
    }
    const std::optional<Utf8Character> character = DecodeUtf8(text, i);
    if (!character) return false;
    i += character->length;
  }
  return true;
}

std::optional<std::string> TextFault(std::string_view label, std::string_view text) {
  const std::string name(label);
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (c == ':' || c == ';' || c == '\\' || c == '#') {
      return name + "に使えない文字" + Quoted(std::string_view(&text[i], 1)) + "があります";
    }
    // A single slash is allowed; only a pair is refused.
    if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
      return name + "に使えない文字列" + Quoted("//") + "があります";
    }
    if (c == '\r' || c == '\n') return name + "に改行は使えません";
    const auto byte = static_cast<unsigned char>(c);
    // Tab is refused too. Line breaks were caught above, for their own message.
    if (byte < 0x20 || byte == 0x7F) {
      return name + "に制御文字 (" + ByteCode(byte) + ") は使えません";
    }
    if (byte < 0x80) {
      ++i;
      continue;
    }
    const std::optional<Utf8Character> character = DecodeUtf8(text, i);
    if (!character) return name + "に UTF-8 でないﾊﾞｲﾄ (" + ByteCode(byte) + ") があります";
    const char32_t code = character->code;
    // A reader would take these for a line end or a control, or turn the line round.
    if (code >= 0x80 && code <= 0x9F) return name + "に制御文字 (" + CodePoint(code) + ") は使えません";
    if (code == 0x2028 || code == 0x2029) return name + "に改行は使えません";
    if ((code >= 0x202A && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069)) {
      return name + "に書字方向の制御文字 (" + CodePoint(code) + ") は使えません";
    }
    if (code == 0xFEFF) return name + "にﾊﾞｲﾄ順ﾏｰｸ (" + CodePoint(code) + ") は使えません";
    i += character->length;
  }
  return std::nullopt;
}

std::optional<std::string> BpmFault(double bpm) {
  // Testing for the accepted range means NaN, which fails every comparison, is refused; the other
  // number checks with doubles do the same.
  if (bpm > 0 && bpm < kBpmLimit) return std::nullopt;
  return std::string(kBpmLabel) + " は 0 より大きく 100000 より小さい数でなければなりません";
}

std::optional<std::string> OffsetFault(double offset) {
  if (offset >= -kOffsetLimit && offset <= kOffsetLimit) return std::nullopt;
  return std::string(kOffsetLabel) + "は -3600 秒から 3600 秒まででなければなりません";
}

std::optional<std::string> SampleStartFault(double start) {
  if (start >= 0 && start <= kOffsetLimit) return std::nullopt;
  return std::string(kSampleStartLabel) + "は 0 秒から 3600 秒まででなければなりません";
}

std::optional<std::string> SampleLengthFault(double length) {
  // SongSettingsFault rounds first, so 0.0004 s for .dwi arrives as 0 and is refused.
  if (length > 0 && length <= kOffsetLimit) return std::nullopt;
  return std::string(kSampleLengthLabel) + "は 0 秒より長く 3600 秒まででなければなりません";
}

// The messages spell out the limits as text, so a changed constant needs its message changed as
// well.
std::optional<std::string> MeterFault(int meter) {
  if (meter >= kLowestMeter && meter <= kHighestMeter) return std::nullopt;
  return std::string(kMeterLabel) + "は 1 から 99 まででなければなりません";
}

}  // namespace quillforge
