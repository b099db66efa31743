#pragma once

#include <vector>

#include "model/param_vector.hpp"
#include "search/search_settings.hpp"

namespace sncurve {

// The best cost and point of every repetition, 1-based by repetition: slots
// 1..settings::kRepetitions hold data, slot 0 none.
struct EstimationResults {
    std::vector<double> repBestCost = std::vector<double>(settings::kRepetitions + 1, 0.0);
    std::vector<ParamVector> repBestPoint =
        std::vector<ParamVector>(settings::kRepetitions + 1, ParamVector(4, 0.0));
};

// A whole search as the result file states it: every repetition's best cost and point, and the
// repetition it names as the best.
struct SearchOutcome {
    EstimationResults results;
    int best = 0;
};

}  // namespace sncurve
