// Numbers through std::from_chars and std::to_chars, which never look at the locale.
#include "formats/decimal_text.h"

#include <charconv>
#include <cmath>

#include "formats/blanks.h"

namespace quillforge {
namespace {

// "-0.000000" and the like become "0.000000".
std::string WithoutNegativeZero(std::string text) {
  if (text.empty() || text.front() != '-') return text;
  for (std::size_t i = 1; i < text.size(); ++i) {
    if (text[i] != '0' && text[i] != '.') return text;
  }
  return text.substr(1);
}

}  // namespace

std::optional<double> ParseDecimal(std::string_view text) {
  // from_chars takes a minus sign but no plus sign, and reads "inf" and "nan" as numbers.
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (!text.empty() && text.front() == '-') return std::nullopt;
  }
  if (text.empty()) return std::nullopt;
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

std::optional<int> ParseWholeNumber(std::string_view text) {
  constexpr std::size_t kMostDigits = 9;
  if (text.empty() || text.size() > kMostDigits) return std::nullopt;
  int value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

std::string FormatFixed(double value, int decimals) {
  char buffer[400];  // room for the largest double in fixed form
  const auto [end, error] =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  if (error != std::errc()) return "0";  // only for values far beyond every limit
  return WithoutNegativeZero(std::string(buffer, end));
}

std::string FormatSixDecimals(double value) {
  constexpr int kSix = 6;
  return FormatFixed(value, kSix);
}

std::string FormatShortDecimal(double value) {
  std::string text = FormatSixDecimals(value);
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
  return text;
}

std::string FormatWholeNumber(double value) {
  return WithoutNegativeZero(FormatShortDecimal(std::round(value)));
}

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlankOrLineFeed(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlankOrLineFeed(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace quillforge
