#include "cli/probability_list.hpp"

#include <algorithm>
#include <sstream>

#include "base/number_text.hpp"
#include "base/text_format.hpp"

namespace sncurve {

std::string FormatProbabilityList(const std::vector<double>& probabilities) {
    std::string text;
    for (const double p : probabilities) {
        if (!text.empty()) text += ',';
        text += FormatText("%g", p);
    }
    return text;
}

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
