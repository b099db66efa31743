#pragma once

#include <optional>

#include "inference/caution_codes.hpp"
#include "inference/design_analysis.hpp"

namespace sncurve {

// The coverage the study of the random fatigue-limit model measured for its one-sided lower bounds
// near the limit, in per cent, by method (validation/, docs/statistics.md: 200 data sets near the
// laminate fit, 15 specimens at each of five levels, nominal 95 %).
struct MeasuredCoverage {
    double wald = 0.0;
    double profile = 0.0;
    double bootstrap = 0.0;
};
// Of N_10 at the lowest tested stress, and of the fatigue limit's median.
inline constexpr MeasuredCoverage kLowestLevelCoverage{92.3, 91.6, 90.6};
inline constexpr MeasuredCoverage kLimitMedianCoverage{85.1, 91.2, 91.2};
// The confidence those coverages were measured at.
inline constexpr double kCoverageStudyConfidence = 0.95;

// The measured coverage of `method` in `coverage`.
double CoverageOf(const MeasuredCoverage& coverage, BoundMethod method);

// The method whose measured coverage stands for the design's basis: the bootstrap-t where it is
// quoted, else the profile likelihood (the lowest of the methods' bounds is mostly the profile
// bound there).
BoundMethod QuotedMethod(const DesignAnalysis& a);

// Whether the analysed model has a random fatigue limit and quotes bounds near it, which the
// study found to cover less than they say.
bool QuotesBoundsNearLimit(const DesignAnalysis& a);

// The caution of a model that misses the observed median life (outside the model's interval) at
// two thirds or more of the tested levels, three or more: nothing of it is to be quoted. None
// where the lack of fit lists fewer levels or more of them agree.
std::optional<Caution> LackOfFitCaution(const LackOfFit& fit);

// The caution of a random fatigue-limit model's bounds near the limit: their measured coverage by
// the method quoted. None for the other models and where no bound is quoted.
std::optional<Caution> LimitCoverageCaution(const DesignAnalysis& a);

}  // namespace sncurve
