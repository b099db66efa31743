#include "model/cost.hpp"

#include <cmath>
#include <limits>

#include "model/likelihood.hpp"

namespace sncurve {

double CostOfLogLikelihood(double LL) {
    // Every NaN becomes the same quiet NaN: the sign a NaN picks up on its way
    // through the sum depends on the order in which the compiler puts the
    // operands, and the result file prints that sign.
    if (std::isnan(LL)) return std::numeric_limits<double>::quiet_NaN();
    if (std::fabs(LL) > kCostCap) return kCostCap;
    return -LL;
}

double Cost(std::span<const TestRecord> table, const ParamVector& p) {
    return CostOfLogLikelihood(LogLikelihood(table, p[1], p[2], p[3]));
}

double Cost(const PreparedData& data, const ParamVector& p) {
    return CostOfLogLikelihood(LogLikelihood(data, p[1], p[2], p[3]));
}

double Cost(const PreparedData& data, const ParamVector& p, double bar) {
    // Within the cap the cost is -LL and beyond it the cap, so a sum at or
    // below -bar gives a cost at least bar, and a whole sum below that sum
    // gives a cost no lower. The cost never leaves [-kCostCap, kCostCap], so
    // a bar outside it can be left unset (NaN never stops).
    const double stopAt =
        std::fabs(bar) <= kCostCap ? -bar : std::numeric_limits<double>::quiet_NaN();
    return CostOfLogLikelihood(LogLikelihood(data, p[1], p[2], p[3], stopAt));
}

}  // namespace sncurve
