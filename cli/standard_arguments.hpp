#pragma once

#include <optional>
#include <string>
#include <vector>

#include "inference/standard_recipes.hpp"

namespace sncurve {

// The standards' recipes as both programs take them on the command line, as typed.
struct StandardArguments {
    std::vector<std::string> names;  // --standard NAME, each time it is given
    std::string slope;               // --slope M|data
    std::string survival;            // --standard-survival S
    std::string confidence;          // --standard-confidence C
};

// --slope's value: "data", or a number of strtod's syntax. Whether the number suits a recipe is
// the recipe's to say, so that the others are still computed.
std::optional<SlopeChoice> ParseSlopeChoice(const std::string& text);

// The recipes' options from checked arguments, with the lives of --at-life.
StandardOptions ToStandardOptions(const StandardArguments& arguments,
                                  const std::vector<double>& lives);

}  // namespace sncurve
