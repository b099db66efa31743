#pragma once

#include <cstddef>
#include <cstdio>
#include <optional>
#include <string_view>

namespace sncurve {

// Longest iteration answer read, in characters from its first non-blank one to the end of its
// line: the longest line a terminal passes in canonical mode, so that whatever fits at the
// prompt is read whole.
inline constexpr std::size_t kMaxIterationAnswerLength = 4095;

// The iteration count an answer line states: an optional sign and decimal digits, with
// whitespace before and after them. Empty for anything else (a decimal point, an exponent,
// a thousands separator, a hexadecimal prefix, trailing text) and for a value outside the range
// of int.
std::optional<int> ParseIterationCount(std::string_view answer);

// Reads the answer line to the iteration prompt from `in` (see ReadAnswerLine), line feed
// included, and parses it. Empty when the input ends first, when the line is longer than
// kMaxIterationAnswerLength, or when it states no iteration count.
std::optional<int> ReadIterationCount(std::FILE* in);

}  // namespace sncurve
