#pragma once

#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "inference/standard_recipes.hpp"

namespace sncurve {

// The JSON array "standards": one object per recipe with every figure of its details as a
// number (null where the recipe does not use it, or where it could not be computed), the lines at
// the tested levels and lives, the linearity test and the comparison with the program's design
// line.
nlohmann::ordered_json StandardsJson(const std::vector<StandardResult>& results);

}  // namespace sncurve
