#pragma once

#include "model/param_vector.hpp"

namespace sncurve {

// Where a point (a1, a0, BETA) lies against the bounds of the search (settings::kLower,
// settings::kUpper).
enum class BoxPlace {
    kInterior,  // within the bounds, on at most one of them
    kStuck,     // on the bounds of two or more parameters: an edge or corner where a search got
                // caught
    kOutside,   // beyond a bound of at least one parameter
};

// Whether `value` lies on `bound`: within 1e-9 of it relative to the bound's magnitude (at least
// 1). A bound printed with seven digits reads back as the bound itself.
bool OnBound(double value, double bound);

// Whether parameter j (1..3) of p lies on its lower or upper bound.
bool OnABound(const ParamVector& p, int j);

// Whether parameter j (1..3) of p lies beyond its lower or upper bound.
bool BeyondABound(const ParamVector& p, int j);

// Where p lies against the bounds.
BoxPlace PlaceInBounds(const ParamVector& p);

}  // namespace sncurve
