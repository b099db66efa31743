#pragma once

#include <string>

#include "base/result.hpp"
#include "search/search_results.hpp"

namespace sncurve {

// Parses the text of a result file: ten repetition blocks, then the "Best
// solution" block, 43 lines in all. Exponents of two or three digits and
// line ends of LF or CR LF are accepted; anything else is an error, which
// says what is wrong and on which line.
Result<SearchOutcome, std::string> ParseResultFile(const std::string& text);

// Reads and parses the result file at `path`.
Result<SearchOutcome, std::string> ReadResultFile(const std::string& path);

}  // namespace sncurve
