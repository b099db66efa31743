#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "model/fixed_parameter.hpp"
#include "model/model.hpp"

namespace sncurve {

// Why `fixed` cannot hold for `model`; empty when each name is one of the model's parameters,
// named once, with a value within the model's box, and at least one parameter stays free.
std::string FixedParameterFault(const Model& model, std::span<const FixedParameter> fixed);

// Whether the model has every parameter `fixed` names.
bool HasEveryParameter(const Model& model, std::span<const FixedParameter> fixed);

// The model with the parameters of `fixed` held at their values: its box pins them (lower and
// upper bound equal), which the refinement, the profiles and the bootstrap's refits all respect,
// and its start point carries them. Everything else is the model's own; the result keeps its
// name. Requires FixedParameterFault(model, fixed) to be empty; `model` must outlive the result.
std::shared_ptr<const Model> FixParameters(const Model& model,
                                           std::span<const FixedParameter> fixed);

// Whether parameter j of `model` is held fixed: its box pins it.
bool IsFixed(const Model& model, Eigen::Index j);

}  // namespace sncurve
