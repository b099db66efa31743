/*
 * Repeats the estimation in sequence, so that every random number comes from the process-wide
 * generator. Each repetition takes its own seed, picks a start vector, and lets a fresh optimizer
 * minimise the cost from there. The seed variable that served the start draws is then handed to
 * the search, so the order of draws matters. A wrapper around the cost can tally NaN and tied
 * values without altering what the optimizer receives.
 */
#include "tests/search/process_wide_run.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <utility>

#include "model/cost.hpp"
#include "model/search_space.hpp"
#include "search/driver.hpp"
#include "search/search_settings.hpp"
#include "tests/support/process_generator.hpp"

namespace sncurve::testing {

EstimationResults ProcessWideRun(std::span<const TestRecord> table, int itMax, Seen* seen) {
    ParamVector leastSquaresStart(4, 0.0);
    const LeastSquaresLine line = LeastSquaresStart(table, leastSquaresStart);
    const std::array<double, 4> centre = {0.0, line.slope, line.intercept, kStartBeta};
    EstimationResults results;
    int seed = 0;
    for (std::size_t r = 1; r <= settings::kRepetitions; ++r) {
        seed = settings::kSeeds[r];
        DASA_Class_Modif optimizer = MakeOptimizer();
        ParamVector startVector = leastSquaresStart;
        if (r >= 2) {
            for (std::size_t j = 1; j <= 3; ++j) {
                const double u = testing::Ran1(seed);
                // A draw of 0.5 lands on the centre; other draws shift the parameter in proportion
                // to range times spread, before the bounds clamp it.
                startVector[j] = (u - 0.5) * settings::kRange[j] * settings::kSpread[j] + centre[j];
                startVector[j] = std::max(startVector[j], settings::kLower[j]);
                startVector[j] = std::min(startVector[j], settings::kUpper[j]);
            }
        }
        // The search calls the cost for the start point first, then for ants
        // 1..nAnts of every iteration in turn.
        const int nAnts = optimizer.State().nAnts;
        int calls = 0;
        double cheapest = INFINITY;
        int atCheapest = 0;
        const auto cost = [&](const ParamVector& p) {
            const double c = Cost(table, p);
            if (calls++ == 0 || seen == nullptr) return c;
            // With nAnts = 3, calls 2, 3 and 4 give ants 1, 2 and 3, and call 5 starts the next
            // iteration at ant 1.
            const int ant = (calls - 2) % nAnts + 1;
            if (ant == 1) {
                cheapest = INFINITY;
                atCheapest = 0;
            }
            // A NaN fails both comparisons, so it neither becomes the minimum nor counts as a tie.
            if (c < cheapest) {
                cheapest = c;
                atCheapest = 1;
            } else if (c == cheapest) {
                ++atCheapest;
            }
            seen->nanCosts += std::isnan(c);
            if (ant == nAnts) seen->tiedMinima += atCheapest > 1;
            return c;
        };
        DasaBest best =
            optimizer.Minimise(cost, startVector, itMax, testing::ProcessGenerator(), seed);
        results.repBestCost[r] = best.cost;
        results.repBestPoint[r] = std::move(best.point);
    }
    return results;
}

}  // namespace sncurve::testing
