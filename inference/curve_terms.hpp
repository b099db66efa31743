#pragma once

#include <initializer_list>
#include <optional>
#include <vector>

#include "inference/design_analysis.hpp"

namespace sncurve {

// The analysed model's S-N curve in the terms of a fatigue engineer, where the model is a
// straight line in log-log coordinates: N = C Sa^-k for the median and the design quantile, and
// the scatter between the lives of 10 % and 90 % failure probability, in life and in stress.
struct CurveTerms {
    double slope = 0.0;      // k
    double medianC = 0.0;    // C of N_50
    double quantileC = 0.0;  // C of N_P, the estimate of the design probability's quantile
    // C of the design line: the line of slope k through the lowest of the one-sided lower bounds
    // of N_P (by the design's basis) at every tested level and grid point, so that it lies on
    // or below each of them over the tested range; NaN where the method gave no bound.
    double designC = 0.0;
    // log10 of the three constants, finite where a constant overflows or underflows a double.
    double log10MedianC = 0.0;
    double log10QuantileC = 0.0;
    double log10DesignC = 0.0;
    // T_N = N_90 / N_10 (failure probabilities), at least 1: from the scatter parameter alone,
    // as the ratio of the two quantiles at any one Sa, so that it holds where C overflows.
    double lifeScatter = 0.0;
    double stressScatter = 0.0;  // T_S = T_N^(1/k)
};

// The terms of a fitted model, quantileC and designC (and their logarithms) left NaN; none where
// the model is not a line (a fatigue limit).
std::optional<CurveTerms> LineTerms(const Model& model, const Eigen::VectorXd& estimate);

// The terms of the fit's model with the design quantile of `designProbability` and the design
// line through the lowest of the bounds that `basis` quotes at `points`.
std::optional<CurveTerms> LineTerms(
    const Refinement& fit, double designProbability,
    std::initializer_list<const std::vector<QuantileBounds>*> points, DesignBasis basis);

// The terms of the analysis's model with its design quantile and design line.
std::optional<CurveTerms> LineTerms(const DesignAnalysis& a);

}  // namespace sncurve
