// The checks on what the user typed, with messages that name what is wrong.
#include "formats/song_settings.h"

#include <cstdio>

namespace quillforge {
namespace {

std::string Quoted(std::string_view mark) {
  return "「" + std::string(mark) + "」";
}

std::string ByteCode(unsigned char c) {
  char code[8];
  std::snprintf(code, sizeof code, "0x%02X", c);
  return code;
}

}  // namespace

std::optional<std::string> TextFault(std::string_view label, std::string_view text) {
  const std::string name(label);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == ':' || c == ';' || c == '\\' || c == '#') {
      return name + "に使えない文字" + Quoted(std::string_view(&text[i], 1)) + "があります";
    }
    if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
      return name + "に使えない文字列" + Quoted("//") + "があります";
    }
    if (c == '\r' || c == '\n') return name + "に改行は使えません";
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      return name + "に制御文字 (" + ByteCode(byte) + ") は使えません";
    }
  }
  return std::nullopt;
}

std::optional<std::string> BpmFault(double bpm) {
  if (bpm > 0 && bpm < kBpmLimit) return std::nullopt;
  return std::string(kBpmLabel) + " は 0 より大きく 100000 より小さい数でなければなりません";
}

std::optional<std::string> OffsetFault(double offset) {
  if (offset >= -kOffsetLimit && offset <= kOffsetLimit) return std::nullopt;
  return std::string(kOffsetLabel) + "は -3600 秒から 3600 秒まででなければなりません";
}

std::optional<std::string> MeterFault(int meter) {
  if (meter >= kLowestMeter && meter <= kHighestMeter) return std::nullopt;
  return std::string(kMeterLabel) + "は 1 から 99 まででなければなりません";
}

}  // namespace quillforge
