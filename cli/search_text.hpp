#pragma once

#include <string>

#include "model/data_table.hpp"
#include "search/driver.hpp"

namespace sncurve {

// The bytes of the result file of the ten repetitions over `table`, each of `iterations`
// iterations, on `threads` threads (0: EstimationThreads()); `progress`, when given, counts the
// finished repetitions.
std::string SearchResultText(const DataTable& table, int iterations, int threads,
                             EstimationProgress* progress = nullptr);

}  // namespace sncurve
