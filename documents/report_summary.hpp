#pragma once

#include <string>
#include <vector>

#include "inference/run_analysis.hpp"

namespace sncurve {

// The plain-text summary of an analysed run: the data, the ten repetitions,
// the maximum-likelihood check and its verdict, the uncertainty, the fit
// statistics, the stress levels and the quantile table for `probabilities`.
std::string FormatSummary(const RunAnalysis& a, const std::vector<double>& probabilities,
                          const std::string& dataPath, const std::string& resultPath);

}  // namespace sncurve
