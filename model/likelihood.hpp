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

// The same, except that it may stop early with the sum of the records so far
// once that sum is at or below stopAt and no later record can raise it (every
// record's term is at most 1). The result is then at or below stopAt and at
// or above the whole sum, or the whole sum is NaN; otherwise it is the whole
// sum, bit for bit. A NaN stopAt never stops.
double LogLikelihood(const PreparedData& data, double a1, double a0, double BETA, double stopAt);

}  // namespace sncurve
