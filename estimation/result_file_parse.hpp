#pragma once

#include <string>

#include "estimation/estimation_results.hpp"
#include "numeric/result.hpp"

namespace sncurve {

// The contents of a result file written by sncurve.
struct ResultFileContents {
    EstimationResults results;  // every repetition's best cost and point
    int best = 0;               // the repetition named in the "Best solution" block
};

// Parses the text of a result file: ten repetition blocks, then the "Best
// solution" block, 43 lines in all. Exponents of two or three digits and
// line ends of LF or CR LF are accepted; anything else is an error, which
// says what is wrong and on which line.
Result<ResultFileContents, std::string> ParseResultFile(const std::string& text);

// Reads and parses the result file at `path`.
Result<ResultFileContents, std::string> ReadResultFile(const std::string& path);

}  // namespace sncurve
