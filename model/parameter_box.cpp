/*
 * Turns the search's 1-based bounds into 0-based vectors, so kLower[1] lands at position kA1.
 */
#include "model/parameter_box.hpp"

#include "model/search_space.hpp"

namespace sncurve {

ParameterBox EstimationBox() {
    return {LineParameters(settings::kLower[1], settings::kLower[2], settings::kLower[3]),
            LineParameters(settings::kUpper[1], settings::kUpper[2], settings::kUpper[3])};
}

}  // namespace sncurve
