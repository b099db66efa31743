#pragma once

#include <optional>
#include <span>
#include <vector>

#include "inference/evidence_cautions.hpp"
#include "inference/horizons.hpp"

namespace sncurve {

// One horizon as the probit evaluation sees it.
struct ProbitPoint {
    double Sa = 0.0;
    int tests = 0;
    int failures = 0;
    double probability = 0.0;  // the failure probability HorizonFailureProbability gives
    double quantile = 0.0;     // its standard normal quantile
};

// The probit line z = intercept + slope log10 Sa through the horizons and what it gives.
struct ProbitFit {
    double slope = 0.0;  // per decade of Sa, positive
    double intercept = 0.0;
    double SD = 0.0;  // the Sa at failure probability 0.5, 10^(-intercept / slope)
    double TS = 1.0;  // Sa at 90 % over Sa at 10 %, ProbitScatterRatio(slope)
};

// The probit evaluation of the horizons.
struct HorizonProbit {
    std::vector<ProbitPoint> points;  // one per horizon, by decreasing Sa
    std::optional<ProbitFit> fit;     // absent where no line is defined (see the cautions)
};

// The failure probability of a horizon with `failures` of `tests` failed: (3f - 1) / (3n + 1),
// or 0.5^(1/n) when every test failed and 1 - 0.5^(1/n) when none did; tests > 0.
double HorizonFailureProbability(int failures, int tests);

// Least squares of the probits of the horizons on log10 Sa. Without two horizons, with one outcome
// at every horizon, or with a probability that does not rise with the load, no line: a caution
// in `cautions` says why. A median strength outside the horizons' loads adds a caution too.
HorizonProbit EvaluateHorizonProbit(std::span<const Horizon> horizons,
                                    std::vector<Caution>& cautions);

}  // namespace sncurve
