#include "model/weibull.hpp"

#include <cmath>

namespace sncurve {

namespace {

// z = N / ETA kept inside [1e-15, 1e15] so that its powers stay finite for
// ordinary shapes; a NaN fails both tests and passes unchanged.
double BoundedNormalisedLife(double N, double ETA) {
    double z = N / ETA;
    if (z < kMinNormalisedLife) {
        z = kMinNormalisedLife;
    } else if (z > kMaxNormalisedLife) {
        z = kMaxNormalisedLife;
    }
    return z;
}

}  // namespace

double WeibullPdf(double N, double ETA, double BETA) {
    const double z = BoundedNormalisedLife(N, ETA);
    // Grouped as written; ETA is the unbounded scale.
    const double f = (std::pow(z, BETA - 1) * (BETA / ETA)) * std::exp(-std::pow(z, BETA));
    return f < kDensityFloor ? kDensityFloor : f;
}

double WeibullCdf(double N, double ETA, double BETA) {
    const double z = BoundedNormalisedLife(N, ETA);
    return 1 - std::exp(-std::pow(z, BETA));
}

}  // namespace sncurve
