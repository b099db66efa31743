#pragma once

#include <cstdio>
#include <optional>

namespace sncurve {

// The iteration count as "%d" reads it from `in`: leading whitespace is
// skipped, then an optional sign and the longest run of digits; the character
// after them stays in the stream. Empty when the stream ends first, when no
// digit follows, or when the value lies outside the range of int.
std::optional<int> ReadIterationCount(std::FILE* in);

}  // namespace sncurve
