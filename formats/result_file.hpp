#pragma once

#include <cstdio>
#include <string>

#include "search/search_results.hpp"

namespace sncurve {

// Name of the result file, beside the input file: the input path with the last
// four characters of its file name (the part after the last '/') replaced by
// "_Min" (a file name of fewer than four characters is kept whole), then
// "Compare_itMax", itMax in decimal and ".txt". data.txt with itMax 500 gives
// data_MinCompare_itMax500.txt; sub/ab with itMax 5 gives
// sub/ab_MinCompare_itMax5.txt.
std::string ResultFileName(const std::string& inputPath, int itMax);

// Writes the 43 lines of the result file: cost and parameters of every
// repetition, then those of the best one. Returns the number of the best
// repetition: the lowest-numbered one of the smallest cost, where a NaN counts
// as dearer than any number (repetition 1 when every cost is NaN).
int WriteResults(std::FILE* out, const EstimationResults& results);

}  // namespace sncurve
