#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sncurve {

// Whether `text`, all of it, is a decimal number: a sign or none, digits with one decimal point
// or none (at least one digit), and an exponent or none (e or E, a sign or none, digits).
// Hexadecimal ("0x1p3"), inf and nan, which the C library's conversions also take, are not.
bool IsDecimalNumber(std::string_view text);

// The whole of `text` as a decimal number (IsDecimalNumber), blanks and tabs around it allowed;
// none when anything else is left over or there is no number.
std::optional<double> ParseNumber(const std::string& text);

// The shortest text that reads back as exactly `value` ("50.0000001", "1e-06", "inf"), for
// messages that quote a number the user gave.
std::string ShortestText(double value);

}  // namespace sncurve
