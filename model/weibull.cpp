/*
 * Bounds the life with NormalisedLife first, so density and distribution function work from the
 * same z.
 */
#include "model/weibull.hpp"

namespace sncurve {

double WeibullPdf(double N, double ETA, double BETA) {
    const double z = NormalisedLife(N, ETA);
    return WeibullDensity(z, ETA, BETA, WeibullTail(z, BETA));
}

double WeibullCdf(double N, double ETA, double BETA) {
    return 1 - WeibullTail(NormalisedLife(N, ETA), BETA);
}

}  // namespace sncurve
