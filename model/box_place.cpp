/*
 * Sorts a parameter point against the search bounds, with the tolerance of OnBound applied first,
 * so that a value a rounding error past a bound counts as on it, not outside.
 */
#include "model/box_place.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "model/search_space.hpp"

namespace sncurve {

bool OnBound(double value, double bound) {
    return std::abs(value - bound) <= 1e-9 * std::max(1.0, std::abs(bound));
}

bool OnABound(const ParamVector& p, int j) {
    const auto k = static_cast<std::size_t>(j);
    return OnBound(p[k], settings::kLower[k]) || OnBound(p[k], settings::kUpper[k]);
}

bool BeyondABound(const ParamVector& p, int j) {
    const auto k = static_cast<std::size_t>(j);
    // The range test is negated so that a NaN, which fails every comparison, counts as beyond.
    return !OnABound(p, j) && !(p[k] >= settings::kLower[k] && p[k] <= settings::kUpper[k]);
}

BoxPlace PlaceInBounds(const ParamVector& p) {
    int onBounds = 0;
    for (int j = 1; j <= 3; ++j) {
        if (BeyondABound(p, j)) return BoxPlace::kOutside;
        onBounds += OnABound(p, j) ? 1 : 0;
    }
    return onBounds >= 2 ? BoxPlace::kStuck : BoxPlace::kInterior;
}

}  // namespace sncurve
