#pragma once

#include <string>

#include "inference/design_analysis.hpp"
#include "inference/run_analysis.hpp"

namespace sncurve {

// The estimate block that --details adds after the short summary (which gives the data, the search
// and the outputs): the estimate of the analysed model (EstimateOf) with its standard errors and
// log-likelihood, and where the search fell short of the maximum, a larger count of `iterations`
// to try. `design` may be null.
std::string FormatRunSummary(const RunAnalysis& analysis, const DesignAnalysis* design,
                             int iterations);

}  // namespace sncurve
