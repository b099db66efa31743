#pragma once

#include "inference/standard_recipes.hpp"
#include "model/censored_sample.hpp"

namespace sncurve {

inline constexpr char kE739Name[] = "astm-e739";
// The confidence of the band about the median line.
inline constexpr double kE739Confidence = 0.95;
inline constexpr int kE739LeastFailures = 3;

// The least-squares line of log10 N on log10 Sa over the failures and its band
// +- sqrt(2 F(0.95; 2, n - 2)) s sqrt(1/n + (x - xbar)^2 / Sxx) at every tested level and at
// the median's Sa at each of options.lives, with the linearity test where levels have replicates.
StandardResult ComputeE739Band(const CensoredSample& sample, const StandardOptions& options);

}  // namespace sncurve
