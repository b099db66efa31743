#pragma once

namespace sncurve {

// The regularized incomplete beta function I_x(a, b), 0 <= x <= 1, a > 0, b > 0. Its relative
// error grows with ln B(a, b): about 1e-15 for parameters below ten, 1e-13 near a few hundred.
double IncompleteBeta(double x, double a, double b);

// The x in [0, 1] at which I_x(a, b) = p, 0 <= p <= 1, a > 0, b > 0, to the last few bits.
double InverseIncompleteBeta(double p, double a, double b);

}  // namespace sncurve
