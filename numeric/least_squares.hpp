#pragma once

#include <span>

namespace sncurve {

// The line y = intercept + slope * x.
struct LeastSquaresLine {
    double slope;
    double intercept;
};

// Least-squares line through the points (x[i], y[i]), x and y of equal length,
// by the normal equations with the literal 1-based matrix kernels, so that
// every sum runs in the same order on every run. A singular system goes
// through the determinant guard of InvMatr2x2.
LeastSquaresLine FitLine(std::span<const double> x, std::span<const double> y);

}  // namespace sncurve
