#include "model/likelihood.hpp"

#include <cmath>
#include <cstddef>

#include "model/weibull.hpp"

namespace sncurve {

double LogLikelihood(const DataTable& table, double a1, double a0, double BETA, int n) {
    const std::size_t records = n > 0 ? static_cast<std::size_t>(n) : 0;
    double sum = 0.0;
    for (std::size_t i = 1; i <= records; ++i) {
        const double Sa = table[i][1];
        const double N = table[i][2];
        const double flag = table[i][3];
        const double ETA = std::pow(10.0, a1 * std::log10(Sa) + a0);
        // Survival as 1 - F, not exp(-z^BETA): the two differ in the last bits.
        const double term = std::fabs(flag - 1) < kFailureFlagTolerance
                                ? WeibullPdf(N, ETA, BETA)
                                : 1 - WeibullCdf(N, ETA, BETA);
        sum += std::log(term);
    }
    return sum;
}

}  // namespace sncurve
