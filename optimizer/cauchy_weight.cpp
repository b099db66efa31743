#include "optimizer/cauchy_weight.hpp"

namespace sncurve {
namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kMinWidth = 1e-8;
constexpr double kMaxWidth = 8.0;

}  // namespace

double CauchyWeight(double x, double w) {
    // Written as a quotient of the width, not as w / (pi * (w * w + x * x)):
    // the grouping decides the last bits of every pheromone entry.
    return 1 / (kPi * w * (1 + (x / w) * (x / w)));
}

double LimitWidth(double w) {
    if (w < kMinWidth) {
        return kMinWidth;
    }
    if (w > kMaxWidth) {
        return kMaxWidth;
    }
    return w;
}

}  // namespace sncurve
