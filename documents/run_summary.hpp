#pragma once

#include <string>

#include "inference/design_analysis.hpp"
#include "inference/run_analysis.hpp"

namespace sncurve {

// Where the argument mode's run read and wrote.
struct RunFiles {
    std::string dataPath;
    std::string resultPath;
    std::string jsonPath;  // empty: none; "-": standard output
    int iterations = 0;
    std::string svgPath;  // empty: none
};

// The short account of an analysed run that the argument mode prints: where the result went,
// the data, the estimate of the analysed model (EstimateOf) with its standard errors, the best
// repetition and the verdict, with what to do when the search has not converged. `design` may be
// null.
std::string FormatRunSummary(const RunAnalysis& analysis, const DesignAnalysis* design,
                             const RunFiles& files);

}  // namespace sncurve
