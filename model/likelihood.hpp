#pragma once

#include <span>

#include "model/data_table.hpp"
#include "model/prepared_data.hpp"

namespace sncurve {

// Censored log-likelihood of the records under ETA = 10^(a1 log10 Sa + a0) and
// shape BETA: failures add the log density, run-outs the log survival
// probability. 0 without records; may be -inf or NaN for extreme parameters.
double LogLikelihood(std::span<const TestRecord> table, double a1, double a0, double BETA);

// The same log-likelihood over prepared records, bit for bit: the same
// operations in the same order, without the per-record log10 and flag test.
// Allocates nothing.
double LogLikelihood(const PreparedData& data, double a1, double a0, double BETA);

}  // namespace sncurve
