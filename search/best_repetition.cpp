#include "search/best_repetition.hpp"

#include <cstddef>

#include "optimizer/cost_order.hpp"

namespace sncurve {

int BestRepetition(const EstimationResults& results) {
    std::size_t best = 1;
    for (int r = 2; r <= settings::kRepetitions; ++r) {
        const auto slot = static_cast<std::size_t>(r);
        // Strict, so a tie keeps the lower repetition; a NaN is dearer than
        // any number, so it neither wins nor keeps its place against one.
        if (IsCheaper(results.repBestCost[slot], results.repBestCost[best])) best = slot;
    }
    return static_cast<int>(best);
}

}  // namespace sncurve
