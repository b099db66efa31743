#pragma once

#include "numeric/data_table.hpp"
#include "numeric/param_vector.hpp"

namespace sncurve {

// Shape BETA of every start point: the least-squares start and the centre of
// the random starts around it.
inline constexpr double kStartBeta = 4.0;

// The line log10 N = intercept + slope * log10 Sa.
struct LeastSquaresLine {
    double slope;
    double intercept;
};

// Least-squares line through (log10 Sa, log10 N) of records 1..n, failures and
// run-outs alike. Writes startVector[1..3] = (slope, intercept, kStartBeta) into a
// ParamVector of at least 4 slots and returns the line.
LeastSquaresLine LeastSquaresStart(const DataTable& table, int n, ParamVector& startVector);

}  // namespace sncurve
