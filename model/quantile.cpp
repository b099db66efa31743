/*
 * Evaluates a Weibull life's quantiles in closed form, with log10 ETA linear in log10 Sa, and
 * inverts them for the stress.
 */
#include "model/quantile.hpp"

#include <cmath>
#include <numbers>

namespace sncurve {

double QuantileLife(const Eigen::VectorXd& p, double Sa, double prob) {
    const double ETA = std::pow(10.0, p[kA1] * std::log10(Sa) + p[kA0]);
    // log1p keeps -ln(1 - prob) accurate for small probabilities.
    return ETA * std::pow(-std::log1p(-prob), 1.0 / p[kBeta]);
}

// Negative for prob below 1 - 1/e, about 0.632, so N_p is then below ETA; prob = 0.1 gives about
// -2.25.
double QuantileShift(double prob) {
    return std::log(-std::log1p(-prob));
}

double LogQuantileLife(const Eigen::VectorXd& p, double log10Sa, double prob) {
    return std::numbers::ln10 * (p[kA0] + p[kA1] * log10Sa) + QuantileShift(prob) / p[kBeta];
}

Eigen::VectorXd LogQuantileGradient(const Eigen::VectorXd& p, double log10Sa, double prob) {
    return LineParameters(std::numbers::ln10 * log10Sa, std::numbers::ln10,
                          -QuantileShift(prob) / (p[kBeta] * p[kBeta]));
}

double Log10StressAtLife(const Eigen::VectorXd& p, double life, double prob) {
    // Dividing by ln 10 turns the shift into decades, to match log10(life) and a0.
    const double shift = QuantileShift(prob) / (std::numbers::ln10 * p[kBeta]);
    return (std::log10(life) - p[kA0] - shift) / p[kA1];
}

double ScatterRatio(double BETA) {
    // ETA cancels in the ratio; BETA = 2 gives sqrt(21.85), about 4.67.
    return std::pow(std::numbers::ln10 / -std::log1p(-0.1), 1.0 / BETA);
}

}  // namespace sncurve
