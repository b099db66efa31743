#include "estimation/driver.hpp"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <functional>
#include <thread>
#include <utility>
#include <vector>

#include "estimation/settings.hpp"
#include "model/cost.hpp"

namespace sncurve {

DASA_Class_Modif MakeOptimizer() {
    return DASA_Class_Modif(settings::kLower, settings::kUpper, settings::kPrecision,
                            settings::kBase, settings::kEvaporation, settings::kScaleIncrease,
                            settings::kScaleDecrease);
}

void PrepareWorkspace(RepetitionWorkspace& work) {
    work.optimizer = MakeOptimizer();
    const int nAnts = work.optimizer.nAnts;
    const int nParams = work.optimizer.nParams;
    work.startVector.assign(static_cast<std::size_t>(nParams) + 1, 0.0);
    work.candidates = MakeMatrix(nAnts, nParams);
    work.antCosts.assign(static_cast<std::size_t>(nAnts) + 1, 0.0);
}

LeastSquaresFit FitStart(std::span<const TestRecord> table, RepetitionWorkspace& work) {
    const LeastSquaresLine line = LeastSquaresStart(table, work.startVector);
    return LeastSquaresFit{work.startVector, line};
}

namespace {

// A random point around the least-squares start, brought into the bounds. The
// three draws are the first numbers of the repetition's restarted sequence.
void DrawRandomStart(const LeastSquaresFit& fit, RepetitionWorkspace& work) {
    using settings::kRange;
    using settings::kSpread;
    ParamVector& start = work.startVector;
    const double u1 = work.generator.Next(work.seed);
    const double u2 = work.generator.Next(work.seed);
    const double u3 = work.generator.Next(work.seed);
    // Left to right: the offset times the range, times the spread, plus the centre.
    start[1] = (u1 - 0.5) * kRange[1] * kSpread[1] + fit.line.slope;
    start[2] = (u2 - 0.5) * kRange[2] * kSpread[2] + fit.line.intercept;
    start[3] = (u3 - 0.5) * kRange[3] * kSpread[3] + kStartBeta;
    for (std::size_t j = 1; j <= 3; ++j) {
        if (settings::kLower[j] > start[j]) start[j] = settings::kLower[j];
        if (settings::kUpper[j] < start[j]) start[j] = settings::kUpper[j];
    }
}

}  // namespace

RepetitionBest RunRepetition(const PreparedData& data, int itMax, int r, const LeastSquaresFit& fit,
                             RepetitionWorkspace& work) {
    work.seed = settings::kSeeds[static_cast<std::size_t>(r)];
    work.optimizer = MakeOptimizer();
    DASA_Class_Modif& opt = work.optimizer;
    const auto nParams = static_cast<std::size_t>(opt.nParams);
    const auto nAnts = static_cast<std::size_t>(opt.nAnts);

    // Repetition 1 starts at the least-squares start as it is, even outside
    // the bounds.
    if (r == 1) {
        work.startVector = fit.startVector;
    } else {
        DrawRandomStart(fit, work);
    }
    const double startCost = Cost(data, work.startVector);
    for (std::size_t j = 1; j <= nParams; ++j) {
        opt.startPoint[j] = work.startVector[j];
        opt.bestPoint[j] = work.startVector[j];
    }
    opt.startCost = startCost;
    opt.bestCost = startCost;

    for (int it = 1; it <= itMax; ++it) {
        opt.GenerateSolutions(work.generator, work.seed, work.candidates);
        for (std::size_t j = 1; j <= nAnts; ++j) {
            work.antCosts[j] = Cost(data, work.candidates[j]);
        }
        for (std::size_t j = 1; j <= nAnts; ++j) opt.costs[j] = work.antCosts[j];
        opt.SelectBest();
    }
    // The best point includes the start point: with no strictly cheaper
    // candidate, or no iteration at all, the start point is the result.
    return RepetitionBest{opt.bestCost, opt.bestPoint};
}

RepetitionBest RunRepetition(std::span<const TestRecord> table, int itMax, int r,
                             const LeastSquaresFit& fit, RepetitionWorkspace& work) {
    return RunRepetition(PrepareData(table), itMax, r, fit, work);
}

int EstimationThreads() {
    const unsigned hardware = std::thread::hardware_concurrency();
    return std::clamp(static_cast<int>(hardware), 1, settings::kRepetitions);
}

EstimationResults RunEstimation(std::span<const TestRecord> table, int itMax,
                                const LeastSquaresFit& fit, RepetitionWorkspace& work,
                                int threads) {
    const PreparedData data = PrepareData(table);
    EstimationResults results;
    // Each worker takes the next repetition not yet taken and writes its own
    // slot only, so no two threads touch the same data.
    std::atomic<int> next{1};
    const auto worker = [&](RepetitionWorkspace& own) {
        for (int r = next++; r <= settings::kRepetitions; r = next++) {
            RepetitionBest best = RunRepetition(data, itMax, r, fit, own);
            const auto slot = static_cast<std::size_t>(r);
            results.repBestCost[slot] = best.bestCost;
            results.repBestPoint[slot] = std::move(best.bestPoint);
        }
    };
    const int helpers = std::clamp(threads, 1, settings::kRepetitions) - 1;
    std::vector<RepetitionWorkspace> workspaces(static_cast<std::size_t>(helpers));
    std::vector<std::thread> pool;
    pool.reserve(workspaces.size());
    for (RepetitionWorkspace& own : workspaces) {
        PrepareWorkspace(own);
        pool.emplace_back(worker, std::ref(own));
    }
    worker(work);
    for (std::thread& thread : pool) thread.join();
    return results;
}

}  // namespace sncurve
