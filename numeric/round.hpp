#pragma once

namespace sncurve {

// Nearest int to x, halves away from zero; defined for |x| below 2^31.
int Round(double x);

}  // namespace sncurve
