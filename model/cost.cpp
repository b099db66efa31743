#include "model/cost.hpp"

#include <cmath>

#include "model/likelihood.hpp"

namespace sncurve {

double CostOfLogLikelihood(double LL) {
    // A NaN fails the test and stays NaN, so the selection sees it as such.
    if (std::fabs(LL) > kCostCap) return kCostCap;
    return -LL;
}

double Cost(const DataTable& table, int n, const ParamVector& p) {
    return CostOfLogLikelihood(LogLikelihood(table, p[1], p[2], p[3], n));
}

}  // namespace sncurve
