#pragma once

#include "model/data_table.hpp"
#include "model/prepared_data.hpp"

namespace sncurve {

// A record is a failure when its flag lies closer than this to 1.
inline constexpr double kFailureFlagTolerance = 1e-15;

// Censored log-likelihood of records 1..n under ETA = 10^(a1 log10 Sa + a0) and
// shape BETA: failures add the log density, run-outs the log survival
// probability. 0 when n < 1; may be -inf or NaN for extreme parameters.
double LogLikelihood(const DataTable& table, double a1, double a0, double BETA, int n);

// The same log-likelihood over prepared records 1..data.Count(), bit for bit:
// the same operations in the same order, without the per-record log10 and
// flag test. Allocates nothing.
double LogLikelihood(const PreparedData& data, double a1, double a0, double BETA);

}  // namespace sncurve
