#pragma once

#include <span>

#include "model/data_table.hpp"
#include "model/param_vector.hpp"
#include "numeric/least_squares.hpp"

namespace sncurve {

// Shape BETA of every start point: the least-squares start and the centre of
// the random starts around it.
inline constexpr double kStartBeta = 4.0;

// Least-squares line through (log10 Sa, log10 N) of the records, failures and
// run-outs alike. Writes startVector[1..3] = (slope, intercept, kStartBeta) into a
// ParamVector of at least 4 slots and returns the line.
LeastSquaresLine LeastSquaresStart(std::span<const TestRecord> table, ParamVector& startVector);

}  // namespace sncurve
