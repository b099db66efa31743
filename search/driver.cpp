/*
 * Runs the search as ten repetitions that do not depend on one another and gathers the best cost
 * and point of each. RunEstimation prepares the records once and shares them by const reference;
 * ForEachRepetition deals the repetition numbers out to the threads; each RunRepetition seeds its
 * own generator, draws a start point around the least-squares line and lets a fresh optimizer
 * minimise the cost from there. Start point and optimizer draw from the same generator and seed,
 * in that order, so a draw added or dropped in RepetitionStart changes the search that follows.
 */
#include "search/driver.hpp"

#include <algorithm>
#include <cstddef>
#include <thread>
#include <utility>
#include <vector>

#include "base/parallel_indices.hpp"
#include "base/stop_request.hpp"
#include "model/cost.hpp"
#include "model/search_space.hpp"
#include "search/search_settings.hpp"

namespace sncurve {

DASA_Class_Modif MakeOptimizer() {
    return DASA_Class_Modif(settings::kLower, settings::kUpper, settings::kPrecision,
                            settings::kBase, settings::kEvaporation, settings::kScaleIncrease,
                            settings::kScaleDecrease);
}

LeastSquaresFit FitStart(std::span<const TestRecord> table) {
    LeastSquaresFit fit{ParamVector(settings::kLower.size(), 0.0), {}};
    fit.line = LeastSquaresStart(table, fit.startVector);
    return fit;
}

ParamVector RepetitionStart(int r, const LeastSquaresFit& fit, Ran1State& generator, int& seed) {
    using settings::kRange;
    using settings::kSpread;
    ParamVector start = fit.startVector;
    // No number is drawn here, so the optimizer of repetition 1 gets the generator's first number,
    // and that of a later repetition the fourth.
    if (r == 1) return start;
    const double u1 = generator.Next(seed);
    const double u2 = generator.Next(seed);
    const double u3 = generator.Next(seed);
    // Left to right: the offset times the range, times the spread, plus the centre.
    start[1] = (u1 - 0.5) * kRange[1] * kSpread[1] + fit.line.slope;
    // With u2 = 0.9 the intercept moves by 0.4 * 1050 * 0.01 = 4.2.
    start[2] = (u2 - 0.5) * kRange[2] * kSpread[2] + fit.line.intercept;
    start[3] = (u3 - 0.5) * kRange[3] * kSpread[3] + kStartBeta;
    for (std::size_t j = 1; j <= 3; ++j) {
        if (settings::kLower[j] > start[j]) start[j] = settings::kLower[j];
        if (settings::kUpper[j] < start[j]) start[j] = settings::kUpper[j];
    }
    return start;
}

RepetitionBest RunRepetition(const PreparedData& data, int itMax, int r,
                             const LeastSquaresFit& fit) {
    Ran1State generator;
    // A copy, since every draw takes the seed by reference and the table is constant.
    int seed = settings::kSeeds[static_cast<std::size_t>(r)];
    const ParamVector start = RepetitionStart(r, fit, generator, seed);
    DASA_Class_Modif optimizer = MakeOptimizer();
    // The cost may stop early at the optimizer's bar: the search and its
    // result stay those of the exact costs, bit for bit. A stop request ends the search there.
    DasaBest best = optimizer.Minimise(
        [&data](const ParamVector& p, double bar) {
            // The exception leaves Minimise, so a stopped repetition returns no result and its
            // slot is not written.
            ThrowIfStopRequested();
            return Cost(data, p, bar);
        },
        start, itMax, generator, seed);
    return RepetitionBest{best.cost, std::move(best.point)};
}

RepetitionBest RunRepetition(std::span<const TestRecord> table, int itMax, int r,
                             const LeastSquaresFit& fit) {
    // The prepared temporary lives until the end of this statement, longer than the cost function
    // that refers to it.
    return RunRepetition(PrepareData(table), itMax, r, fit);
}

int EstimationThreads() {
    const unsigned hardware = std::thread::hardware_concurrency();
    // hardware_concurrency may return 0 when the number is unknown, which becomes 1 here; 16
    // becomes 10.
    return std::clamp(static_cast<int>(hardware), 1, settings::kRepetitions);
}

void ForEachRepetition(int threads, const std::function<void(int r)>& repetition) {
    // Indices count from 0 and repetitions from 1, so index 9 is repetition 10.
    ForEachIndexInParallel(settings::kRepetitions, std::clamp(threads, 1, settings::kRepetitions),
                           [&](std::size_t i) { repetition(static_cast<int>(i) + 1); });
}

EstimationResults RunEstimation(std::span<const TestRecord> table, int itMax,
                                const LeastSquaresFit& fit, int threads, ProgressCount* progress) {
    const PreparedData data = PrepareData(table);
    EstimationResults results;
    const CountedStage stage(progress, ProgressStage::kRepetitions, settings::kRepetitions);
    // Each repetition writes its own slot only, so no two threads touch the
    // same data.
    ForEachRepetition(threads, [&](int r) {
        RepetitionBest best = RunRepetition(data, itMax, r, fit);
        const auto slot = static_cast<std::size_t>(r);
        results.repBestCost[slot] = best.bestCost;
        results.repBestPoint[slot] = std::move(best.bestPoint);
        stage.Step();
    });
    return results;
}

}  // namespace sncurve
