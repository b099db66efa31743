/*
 * Gives a probit line's scatter ratio from its slope alone; slope 2.5632 gives 10^1 = 10.
 */
#include "inference/probit_scatter.hpp"

#include <algorithm>
#include <cmath>

#include "base/check.hpp"

namespace sncurve {

double ProbitScatterRatio(double probitSlope) {
    SNCURVE_CHECK(probitSlope > 0.0);
    return std::max(1.0, std::pow(10.0, 2.0 * kRoundedQuantile90 / probitSlope));
}

}  // namespace sncurve
