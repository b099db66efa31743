#pragma once

#include "model/parameters.hpp"

namespace sncurve {

// The life N_p that a fraction `prob` (0 < prob < 1) of the tests at stress
// amplitude Sa fails before under p (a1, a0, BETA):
// N_p = 10^(a0 + a1 log10 Sa) (-ln(1 - prob))^(1 / BETA).
double QuantileLife(const Eigen::VectorXd& p, double Sa, double prob);

// ln N_p at log10 Sa = x: ln 10 (a0 + a1 x) + ln(-ln(1 - prob)) / BETA, the
// scale on which the bounds of N_p are formed.
double LogQuantileLife(const Eigen::VectorXd& p, double log10Sa, double prob);

// The gradient of LogQuantileLife with respect to (a1, a0, BETA).
Eigen::VectorXd LogQuantileGradient(const Eigen::VectorXd& p, double log10Sa, double prob);

// ln(-ln(1 - prob)), the shift of ln N_p from ln ETA times BETA.
double QuantileShift(double prob);

// log10 of the stress amplitude at which N_p equals `life` (> 0): the inverse
// of QuantileLife in Sa. Requires a1 != 0.
double Log10StressAtLife(const Eigen::VectorXd& p, double life, double prob);

// The scatter of the life at any Sa, N_90 / N_10 = (ln 10 / -ln 0.9)^(1 / BETA).
double ScatterRatio(double BETA);

}  // namespace sncurve
