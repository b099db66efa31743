#pragma once

#include "model/model.hpp"
#include "model/standard_family.hpp"

namespace sncurve {

// Positions of the random fatigue-limit model's parameters (Pascual and Meeker 1999): a
// specimen's fatigue limit gamma has V = ln gamma of location muG and scale sigmaG; below its
// limit, W = ln N has location b0 + b1 ln(Sa - gamma) and scale sigma; at or above it, it never
// fails.
inline constexpr Eigen::Index kRflB1 = 0;
inline constexpr Eigen::Index kRflB0 = 1;
inline constexpr Eigen::Index kRflSigma = 2;
inline constexpr Eigen::Index kRflMuG = 3;
inline constexpr Eigen::Index kRflSigmaG = 4;

// The model with V of family `limit` and W given V of family `life`, named
// "rfl-<limit>-<life>", e.g. "rfl-normal-sev" (a Weibull life).
const Model& RandomFatigueLimit(Family limit, Family life);

// The probability that a specimen at log10 Sa ever fails: that its limit lies below Sa.
double FailureProbability(const Eigen::VectorXd& p, Family limit, double log10Sa);

}  // namespace sncurve
