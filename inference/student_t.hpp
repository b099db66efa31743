#pragma once

namespace sncurve {

// The quantile t_p, F(t_p) = p, of Student's t distribution with `degrees` > 0 degrees of
// freedom, 0 < p < 1, to about 1e-12 relative.
double StudentTQuantile(double p, double degrees);

}  // namespace sncurve
