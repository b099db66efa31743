/*
 * Turns a comma-separated text into an ascending list of distinct probabilities, or nothing as
 * soon as one item fails: "0.9, 0.1,0.9" gives {0.1, 0.9}.
 */
#include "estimation/probability_list.hpp"

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace sncurve {

std::optional<std::vector<double>> ParseProbabilityList(const std::string& list) {
    // std::getline yields no empty item after a final comma, so "0.1," would otherwise pass as a
    // one-item list.
    if (list.empty() || list.back() == ',') return std::nullopt;
    std::vector<double> probabilities;
    std::stringstream in(list);
    for (std::string item; std::getline(in, item, ',');) {
        item.erase(0, item.find_first_not_of(" \t"));
        item.erase(item.find_last_not_of(" \t") + 1);
        char* end = nullptr;
        const double p = std::strtod(item.c_str(), &end);
        // Written as a negation so that "nan", which strtod accepts, fails too.
        if (item.empty() || end != item.c_str() + item.size() || !(p > 0.0 && p < 1.0)) {
            return std::nullopt;
        }
        probabilities.push_back(p);
    }
    std::sort(probabilities.begin(), probabilities.end());
    probabilities.erase(std::unique(probabilities.begin(), probabilities.end()),
                        probabilities.end());
    return probabilities;
}

}  // namespace sncurve
