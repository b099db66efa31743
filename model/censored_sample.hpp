#pragma once

#include <span>
#include <vector>

#include "model/data_table.hpp"

namespace sncurve {

// One test in the form the smooth likelihood and the simulations use.
struct CensoredLife {
    double log10Sa = 0.0;  // log10 of the stress amplitude
    double lnN = 0.0;  // ln of the cycles: the life of a failure, the censoring time of a run-out
    bool failure = false;  // false: a run-out, right-censored at N
};

// The tests of a data set, 0-based, in file order.
using CensoredSample = std::vector<CensoredLife>;

// The records of a table; Sa and N must be positive.
CensoredSample ToCensoredSample(std::span<const TestRecord> table);

// What decides the stress level of an amplitude: log10 Sa, the amplitude as the model sees it.
// Tests are at one level when their keys are equal, even where their Sa differ in the last bits,
// as 249.99999999999997 and 250 do; the data summary, the design analysis and the documents all
// count levels so.
double StressLevelKey(double Sa);

// The distinct stress level keys of a sample, by decreasing Sa.
std::vector<double> DistinctStressLevels(const CensoredSample& sample);

}  // namespace sncurve
