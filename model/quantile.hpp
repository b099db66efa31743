#pragma once

#include "model/parameters.hpp"

namespace sncurve {

// The life N_p that a fraction `prob` (0 < prob < 1) of the tests at stress
// amplitude Sa fails before under p (a1, a0, BETA):
// N_p = 10^(a0 + a1 log10 Sa) (-ln(1 - prob))^(1 / BETA).
double QuantileLife(const Parameters& p, double Sa, double prob);

// The scatter of the life at any Sa, N_90 / N_10 = (ln 10 / -ln 0.9)^(1 / BETA).
double ScatterRatio(double BETA);

}  // namespace sncurve
