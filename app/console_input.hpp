#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

#include "base/result.hpp"

namespace sncurve {

// Why an answer typed at the console could not be read.
enum class InputFailure {
    kEndOfInput,  // the input ended (or failed) before the answer began
    kTooLong,     // the answer is longer than allowed; reading stopped at its first extra character
};

// One word from `in` as "%s" reads it, of at most `maxLength` characters: leading whitespace is
// skipped, the word ends before the next whitespace, which stays in the stream for the next read.
// A longer word is refused as soon as its first extra character is read, so endless input without
// whitespace ends the read too.
Result<std::string, InputFailure> ReadWord(std::FILE* in, std::size_t maxLength);

// The next answer line of `in`: leading whitespace, empty lines included, is skipped as "%d"
// skips it; the answer is the rest of the line from its first other character, without the line
// feed, which is read as well (the input's end also ends the line). An answer of more than
// `maxLength` characters is refused as soon as its first extra character is read.
Result<std::string, InputFailure> ReadAnswerLine(std::FILE* in, std::size_t maxLength);

}  // namespace sncurve
