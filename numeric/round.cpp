#include "numeric/round.hpp"

#include <cmath>

namespace sncurve {

int Round(double x) {
    // The sign is split off first so that halves go away from zero on both sides.
    if (!(x < 0.0)) {
        int k = static_cast<int>(std::floor(x));
        if (x - k >= 0.5) ++k;
        return k;
    }
    const double a = std::fabs(x);
    int k = static_cast<int>(std::floor(a));
    if (a - k >= 0.5) ++k;
    return -k;
}

}  // namespace sncurve
