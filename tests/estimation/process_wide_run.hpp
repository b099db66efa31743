#pragma once

#include <span>

#include "estimation/estimation_results.hpp"
#include "model/data_table.hpp"

namespace sncurve::testing {

// What a reference run saw among the candidates' costs.
struct Seen {
    int nanCosts = 0;
    int tiedMinima = 0;  // iterations whose cheapest cost two ants share
};

// The estimation of the records of `table` with itMax iterations as one plain
// sequence: the process-wide generator through one seed variable, one optimizer
// object assigned afresh per repetition, and the cost over the table as given.
// With `seen`, counts what the candidates' costs showed.
EstimationResults ProcessWideRun(std::span<const TestRecord> table, int itMax,
                                 Seen* seen = nullptr);

}  // namespace sncurve::testing
