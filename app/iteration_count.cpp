/*
 * Turns a typed answer into an int: one bounded line is read, trimmed, checked for its form and
 * converted, and a failure at any of these steps gives the same empty result.
 */
#include "app/iteration_count.hpp"

#include <algorithm>
#include <charconv>
#include <string>

#include "app/console_input.hpp"

namespace sncurve {
namespace {

// The characters isspace takes as whitespace.
constexpr std::string_view kWhitespace = " \t\n\v\f\r";

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

std::optional<int> ParseIterationCount(std::string_view answer) {
    const std::size_t begin = answer.find_first_not_of(kWhitespace);
    if (begin == std::string_view::npos) return std::nullopt;
    // A non-blank character is known to exist here, so the trimmed text is never empty, which
    // front() below relies on.
    std::string_view number =
        answer.substr(begin, answer.find_last_not_of(kWhitespace) + 1 - begin);
    const bool negative = number.front() == '-';
    // from_chars takes a minus sign but no plus sign.
    const std::string_view digits = number.substr(number.front() == '+' || negative ? 1 : 0);
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), IsDigit)) return std::nullopt;
    // A plus sign is dropped and a minus sign kept: "+12" is converted as "12", "-5" as "-5".
    if (!negative) number = digits;
    int value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    // Digits alone can still overflow: "2147483648" gives an error here and so no value.
    if (error != std::errc() || end != number.data() + number.size()) return std::nullopt;
    return value;
}

std::optional<int> ReadIterationCount(std::FILE* in) {
    const Result<std::string, InputFailure> answer = ReadAnswerLine(in, kMaxIterationAnswerLength);
    if (!answer) return std::nullopt;
    return ParseIterationCount(*answer);
}

}  // namespace sncurve
