#pragma once

#include <optional>
#include <string>
#include <vector>

#include "documents/quantity_text.hpp"

namespace sncurve {

struct DesignAnalysis;
struct RunAnalysis;

// What the details need to know beyond the analysis.
struct DetailsContext {
    std::optional<int> iterations;      // of the search run now; none: read from a result file
    std::vector<double> probabilities;  // of the point quantiles listed without a design analysis
    Units units;
};

// The text --details adds after the short summary, the same in both programs. Each section starts
// with an empty line and states what the short summary does not: the estimate of the analysed
// model with its standard errors; the search of the Weibull line (its repetitions and the check of
// its best one against the maximum); then the design analysis's tables, or without one the
// Weibull line's AIC and BIC, its stress levels and its point quantiles. `design` may be null.
std::string FormatDetails(const RunAnalysis& a, const DesignAnalysis* design,
                          const DetailsContext& context);

}  // namespace sncurve
