#pragma once

#include <string>

namespace sncurve {

// A parameter held at a value instead of being estimated, named as the model names it
// (Model::ParameterNames), e.g. {"a1", -8.0} or {"BETA", 2.0}.
struct FixedParameter {
    std::string name;
    double value = 0.0;
};

}  // namespace sncurve
