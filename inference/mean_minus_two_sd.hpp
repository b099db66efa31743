#pragma once

#include "inference/standard_recipes.hpp"
#include "model/censored_sample.hpp"

namespace sncurve {

inline constexpr char kMeanTwoSdName[] = "mean-2sd";
// The design line's distance below the mean line, in standard deviations of log10 N.
inline constexpr double kMeanTwoSdMultiple = 2.0;

// The mean line of log10 N on log10 Sa over the failures and the design line two standard
// deviations below it. With the data's slope (the default) the line is the least-squares one
// and s its residual standard deviation (n - 2 degrees of freedom); with a fixed slope m
// (options.slope) the line passes through the mean of log10 N_i + m log10 Sa_i and s is their
// standard deviation (n - 1).
StandardResult ComputeMeanMinusTwoSd(const CensoredSample& sample, const StandardOptions& options);

}  // namespace sncurve
