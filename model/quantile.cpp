#include "model/quantile.hpp"

#include <cmath>
#include <numbers>

namespace sncurve {

double QuantileLife(const Parameters& p, double Sa, double prob) {
    const double ETA = std::pow(10.0, p[kA1] * std::log10(Sa) + p[kA0]);
    // log1p keeps -ln(1 - prob) accurate for small probabilities.
    return ETA * std::pow(-std::log1p(-prob), 1.0 / p[kBeta]);
}

double ScatterRatio(double BETA) {
    return std::pow(std::numbers::ln10 / -std::log1p(-0.1), 1.0 / BETA);
}

}  // namespace sncurve
