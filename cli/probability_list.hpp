#pragma once

#include <optional>
#include <string>
#include <vector>

namespace sncurve {

// The list as the help shows it, such as "0.1,0.5,0.9".
std::string FormatProbabilityList(const std::vector<double>& probabilities);

// A comma-separated list of failure probabilities such as "0.1,0.5,0.9" (blanks around an item
// allowed), each strictly between 0 and 1, sorted increasing without repeats; empty when an item
// is empty, not a number or outside (0, 1).
std::optional<std::vector<double>> ParseProbabilityList(const std::string& list);

}  // namespace sncurve
