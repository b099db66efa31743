#pragma once

#include <cstdio>
#include <string>

#include "estimation/estimation_results.hpp"

namespace sncurve {

// Name of the result file: the input path with its last four characters
// replaced by "_Min" (a path of fewer than four characters is kept whole),
// then "Compare_itMax", itMax in decimal and ".txt". data.txt with itMax 500
// gives data_MinCompare_itMax500.txt, beside the input file.
std::string ResultFileName(const std::string& inputPath, int itMax);

// Writes the 43 lines of the result file: cost and parameters of every
// repetition, then those of the best one. Returns the number of the best
// repetition: the lowest-numbered one of the smallest cost, where a NaN counts
// as dearer than any number (repetition 1 when every cost is NaN).
int WriteResults(std::FILE* out, const EstimationResults& results);

}  // namespace sncurve
