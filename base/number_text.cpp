#include "base/number_text.hpp"

#include <cstdlib>

namespace sncurve {

std::optional<double> ParseNumber(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return std::nullopt;
    const std::string item = text.substr(first, text.find_last_not_of(" \t") + 1 - first);
    char* end = nullptr;
    const double value = std::strtod(item.c_str(), &end);
    if (end != item.c_str() + item.size()) return std::nullopt;
    return value;
}

}  // namespace sncurve
