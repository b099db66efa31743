#include "tests/estimation/process_wide_run.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "estimation/driver.hpp"
#include "estimation/settings.hpp"
#include "model/cost.hpp"

namespace sncurve::testing {

EstimationResults ProcessWideRun(std::span<const TestRecord> table, int itMax, Seen* seen) {
    DASA_Class_Modif optimizer;
    optimizer = MakeOptimizer();
    ParamVector startVector(4, 0.0);
    const LeastSquaresLine line = LeastSquaresStart(table, startVector);
    const ParamVector leastSquaresStart = startVector;
    Matrix candidates = MakeMatrix(optimizer.nAnts, optimizer.nParams);
    const std::array<double, 4> centre = {0.0, line.slope, line.intercept, kStartBeta};
    const auto nAnts = static_cast<std::size_t>(optimizer.nAnts);
    EstimationResults results;
    int seed = 0;
    for (std::size_t r = 1; r <= settings::kRepetitions; ++r) {
        seed = settings::kSeeds[r];
        optimizer = MakeOptimizer();
        startVector = leastSquaresStart;
        if (r >= 2) {
            for (std::size_t j = 1; j <= 3; ++j) {
                const double u = Ran1(seed);
                startVector[j] = (u - 0.5) * settings::kRange[j] * settings::kSpread[j] + centre[j];
                startVector[j] = std::max(startVector[j], settings::kLower[j]);
                startVector[j] = std::min(startVector[j], settings::kUpper[j]);
            }
        }
        optimizer.startPoint = startVector;
        optimizer.bestPoint = startVector;
        optimizer.startCost = optimizer.bestCost = Cost(table, startVector);
        for (int it = 1; it <= itMax; ++it) {
            optimizer.GenerateSolutions(seed, candidates);
            double cheapest = INFINITY;
            int atCheapest = 0;
            for (std::size_t a = 1; a <= nAnts; ++a) {
                const double cost = Cost(table, candidates[a]);
                optimizer.costs[a] = cost;
                if (cost < cheapest) {
                    cheapest = cost;
                    atCheapest = 1;
                } else if (cost == cheapest) {
                    ++atCheapest;
                }
                if (seen != nullptr) seen->nanCosts += std::isnan(cost);
            }
            if (seen != nullptr) seen->tiedMinima += atCheapest > 1;
            optimizer.SelectBest();
        }
        results.repBestCost[r] = optimizer.bestCost;
        results.repBestPoint[r] = optimizer.bestPoint;
    }
    return results;
}

}  // namespace sncurve::testing
