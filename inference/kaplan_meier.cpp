#include "inference/kaplan_meier.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace sncurve {
namespace {

// A Kaplan-Meier survival of exactly one half, up to the rounding of its product.
constexpr double kHalfTolerance = 1e-12;

}  // namespace

void SortForKaplanMeier(std::vector<Observation>& observations) {
    std::sort(observations.begin(), observations.end(),
              [](const Observation& x, const Observation& y) {
                  if (x.value != y.value) return x.value < y.value;
                  return x.failure && !y.failure;
              });
}

KaplanMeierMedian MedianOfSorted(std::span<const Observation> sorted) {
    double survival = 1.0;
    std::size_t atRisk = sorted.size();
    bool half = false;  // the survival reached exactly one half at halfAt
    double halfAt = 0.0;
    for (std::size_t i = 0; i < sorted.size();) {
        const double value = sorted[i].value;
        std::size_t failures = 0;
        std::size_t leaving = 0;
        for (; i < sorted.size() && sorted[i].value == value; ++i, ++leaving) {
            failures += sorted[i].failure ? 1 : 0;
        }
        if (failures > 0) {
            if (half) return {(halfAt + value) / 2.0, false};
            survival *= 1.0 - static_cast<double>(failures) / static_cast<double>(atRisk);
            if (std::abs(survival - 0.5) <= kHalfTolerance) {
                half = true;
                halfAt = value;
            } else if (survival < 0.5) {
                return {value, false};
            }
        }
        atRisk -= leaving;
    }
    return {half ? halfAt : sorted.back().value, true};
}

std::vector<double> FailurePositions(std::span<const Observation> sorted) {
    std::vector<double> positions;
    double survival = 1.0;
    std::size_t atRisk = sorted.size();
    for (std::size_t i = 0; i < sorted.size();) {
        const double value = sorted[i].value;
        std::size_t failures = 0;
        std::size_t leaving = 0;
        for (std::size_t k = i; k < sorted.size() && sorted[k].value == value; ++k, ++leaving) {
            failures += sorted[k].failure ? 1 : 0;
        }
        const double before = 1.0 - survival;
        survival *= 1.0 - static_cast<double>(failures) / static_cast<double>(atRisk);
        const double position = 0.5 * (before + (1.0 - survival));
        positions.insert(positions.end(), failures, position);
        atRisk -= leaving;
        i += leaving;
    }
    return positions;
}

}  // namespace sncurve
