#pragma once

#include <span>

#include "model/data_table.hpp"
#include "model/param_vector.hpp"
#include "model/prepared_data.hpp"

namespace sncurve {

// Largest cost: the value of every cost whose log-likelihood exceeds it in magnitude.
inline constexpr double kCostCap = 1e15;

// Cost of a log-likelihood: -LL, or kCostCap when |LL| > kCostCap (either
// sign); every NaN gives the positive quiet NaN.
double CostOfLogLikelihood(double LL);

// Cost of the parameters p[1] = a1, p[2] = a0, p[3] = BETA (any 1-based row of
// at least 4 doubles) over the records: the capped negative log-likelihood.
double Cost(std::span<const TestRecord> table, const ParamVector& p);

// The same cost over prepared records, bit for bit; allocates nothing.
double Cost(const PreparedData& data, const ParamVector& p);

// The same cost, except that it may stop summing once the cost is known to be
// at least bar. The cost, bit for bit, whenever it is a number below bar;
// otherwise the cost or a number from bar up to the cost (any number at least
// bar when the cost is NaN). A bar outside [-kCostCap, kCostCap], such as
// +infinity, or a NaN bar, never stops.
double Cost(const PreparedData& data, const ParamVector& p, double bar);

}  // namespace sncurve
