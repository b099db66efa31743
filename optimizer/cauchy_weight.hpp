#pragma once

namespace sncurve {

// Density of a Cauchy distribution with location 0 and width w (> 0) at
// position x of the index axis. Strictly positive for finite x and w.
double CauchyWeight(double x, double w);

// The width w of an adaptation bounded to [1e-8, 8]; a width exactly at a
// bound is returned unchanged.
double LimitWidth(double w);

}  // namespace sncurve
