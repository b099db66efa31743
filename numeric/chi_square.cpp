#include "numeric/chi_square.hpp"

#include <cmath>
#include <numbers>

namespace sncurve {

// The closed forms for integer degrees of freedom, sums of positive terms, so that the far tail
// keeps its relative precision: for k even, Q = exp(-x/2) sum_{j < k/2} (x/2)^j / j!; for k odd,
// Q = erfc(sqrt(x/2)) + sqrt(2x/pi) exp(-x/2) sum_{j=1}^{(k-1)/2} x^(j-1) / (1 3 5 ... (2j-1)).
double ChiSquareUpperTail(double x, int degreesOfFreedom) {
    if (std::isnan(x)) return x;
    if (x <= 0.0) return 1.0;
    const int k = degreesOfFreedom;
    double sum = 0.0;
    if (k % 2 == 0) {
        double term = 1.0;
        for (int j = 0; j < k / 2; ++j) {
            if (j > 0) term *= (x / 2.0) / j;
            sum += term;
        }
        return std::exp(-x / 2.0) * sum;
    }
    double term = 1.0;
    for (int j = 1; j <= (k - 1) / 2; ++j) {
        if (j > 1) term *= x / (2.0 * j - 1.0);
        sum += term;
    }
    return std::erfc(std::sqrt(x / 2.0)) +
           std::sqrt(2.0 * x / std::numbers::pi) * std::exp(-x / 2.0) * sum;
}

}  // namespace sncurve
