#include "cli/probability_list.hpp"

#include <algorithm>
#include <sstream>

#include "base/number_text.hpp"

namespace sncurve {

std::optional<std::vector<double>> ParseProbabilityList(const std::string& list) {
    if (list.empty() || list.back() == ',') return std::nullopt;
    std::vector<double> probabilities;
    std::stringstream in(list);
    for (std::string item; std::getline(in, item, ',');) {
        const std::optional<double> p = ParseNumber(item);
        if (!p || !(*p > 0.0 && *p < 1.0)) return std::nullopt;
        probabilities.push_back(*p);
    }
    std::sort(probabilities.begin(), probabilities.end());
    probabilities.erase(std::unique(probabilities.begin(), probabilities.end()),
                        probabilities.end());
    return probabilities;
}

}  // namespace sncurve
