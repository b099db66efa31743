/*
 * Reduces the one-sided tolerance factor of a normal sample to a single noncentral t quantile; two
 * values at least are needed to leave one degree of freedom.
 */
#include "inference/tolerance_factor.hpp"

#include <cmath>

#include "base/check.hpp"
#include "model/normal_distribution.hpp"
#include "numeric/noncentral_t.hpp"

namespace sncurve {

double OneSidedToleranceFactor(int n, double survival, double confidence) {
    SNCURVE_CHECK(n >= 2);
    const double root = std::sqrt(static_cast<double>(n));
    return NoncentralTQuantile(confidence, n - 1.0, NormalQuantile(survival) * root) / root;
}

}  // namespace sncurve
