#pragma once

#include <span>

#include "model/data_table.hpp"
#include "search/search_results.hpp"

namespace sncurve::testing {

// What a reference run saw among the candidates' costs.
struct Seen {
    int nanCosts = 0;
    int tiedMinima = 0;  // iterations whose cheapest cost two ants share
};

// The estimation of the records of `table` with itMax iterations as one plain
// sequence: the process-wide generator through one seed variable, a fresh
// optimizer per repetition, and the cost over the table as given.
// With `seen`, counts what the candidates' costs showed.
EstimationResults ProcessWideRun(std::span<const TestRecord> table, int itMax,
                                 Seen* seen = nullptr);

}  // namespace sncurve::testing
