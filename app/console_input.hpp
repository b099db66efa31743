#pragma once

#include <cstdio>
#include <optional>
#include <string>

namespace sncurve {

// One word from `in` as "%s" reads it, of any length: leading whitespace is skipped, the word
// ends before the next whitespace, which stays in the stream for the next read. Empty when the
// stream ends (or fails) before a word.
std::optional<std::string> ReadWord(std::FILE* in);

}  // namespace sncurve
