#pragma once

#include <optional>
#include <string>

namespace sncurve {

// The whole of `text` as a number (strtod's syntax), blanks and tabs around it allowed; none when
// anything else is left over or there is no number.
std::optional<double> ParseNumber(const std::string& text);

}  // namespace sncurve
