/*
 * Converts between doubles and text: the form of a number is checked first, and only text that
 * passes reaches strtod.
 */
#include "base/number_text.hpp"

#include <charconv>
#include <cstdlib>

namespace sncurve {
namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The number of digits at the start of `text`.
std::size_t DigitsAt(std::string_view text) {
    std::size_t n = 0;
    while (n < text.size() && IsDigit(text[n])) ++n;
    return n;
}

}  // namespace

bool IsDecimalNumber(std::string_view text) {
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) text.remove_prefix(1);
    std::size_t digits = DigitsAt(text);
    text.remove_prefix(digits);
    if (!text.empty() && text.front() == '.') {
        text.remove_prefix(1);
        const std::size_t fraction = DigitsAt(text);
        text.remove_prefix(fraction);
        digits += fraction;
    }
    // Digits before and after the point count together, so "5." and ".5" pass while "." fails.
    if (digits == 0) return false;
    if (text.empty()) return true;
    if (text.front() != 'e' && text.front() != 'E') return false;
    text.remove_prefix(1);
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) text.remove_prefix(1);
    const std::size_t exponent = DigitsAt(text);
    // The exponent needs a digit and must end the text: "1e5" passes, "1e" and "1e5x" do not.
    return exponent > 0 && exponent == text.size();
}

std::optional<double> ParseNumber(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return std::nullopt;
    const std::string item = text.substr(first, text.find_last_not_of(" \t") + 1 - first);
    // strtod alone would also take "inf", "nan" and hexadecimal numbers, and would stop at
    // trailing text without an error.
    if (!IsDecimalNumber(item)) return std::nullopt;
    return std::strtod(item.c_str(), nullptr);
}

std::string ShortestText(double value) {
    char buffer[32];
    // Without a precision, to_chars writes the shortest text that reads back as the same double,
    // at most 24 characters; it adds no terminating null, so the end comes from written.ptr.
    const std::to_chars_result written = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, written.ptr);
}

}  // namespace sncurve
