#pragma once

#include <span>
#include <string_view>

#include "model/model.hpp"

namespace sncurve {

// Every model the analysis offers, the Weibull line first. A new model joins the analysis by
// being listed here.
std::span<const Model* const> Models();

// The model named `name` (Model::Name); null when there is none.
const Model* FindModel(std::string_view name);

}  // namespace sncurve
