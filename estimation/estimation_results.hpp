#pragma once

#include <vector>

#include "estimation/settings.hpp"
#include "model/param_vector.hpp"

namespace sncurve {

// The best cost and point of every repetition, 1-based by repetition: slots
// 1..settings::kRepetitions hold data, slot 0 none.
struct EstimationResults {
    std::vector<double> repBestCost = std::vector<double>(settings::kRepetitions + 1, 0.0);
    std::vector<ParamVector> repBestPoint =
        std::vector<ParamVector>(settings::kRepetitions + 1, ParamVector(4, 0.0));
};

}  // namespace sncurve
