// Decimal numbers as the formats write them, independent of the user's locale.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quillforge {

// A finite number written with an optional sign, digits, an optional point and fraction and an
// optional exponent ("120", "-0.25", "+1.5", ".5", "1e2"); nothing for anything else, blanks
// included. The point is always ".", whatever the locale says.
std::optional<double> ParseDecimal(std::string_view text);

// A whole number of decimal digits only, with no sign, up to 9 digits.
std::optional<int> ParseWholeNumber(std::string_view text);

// This many decimals, rounded as printf rounds: FormatFixed(0.5, 0) is "0". A value that rounds
// to zero is written without a sign.
std::string FormatFixed(double value, int decimals);

// Six decimals, rounded: "120.000000", "-0.012346". A value that rounds to zero is written
// without a sign.
std::string FormatSixDecimals(double value);

// At most six decimals with the trailing zeros and a bare point dropped: "120", "128.5".
std::string FormatShortDecimal(double value);

// Rounded to the nearest whole number, halves away from zero, without a sign for zero.
std::string FormatWholeNumber(double value);

// The blanks (space, tab, CR, LF) at both ends taken off.
std::string_view TrimBlanks(std::string_view text);

}  // namespace quillforge
