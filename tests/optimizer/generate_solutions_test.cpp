/*
 * Checks how GenerateSolutions turns weight tables into candidates: each ant draws one index per
 * parameter, then one multiplier that scales the chosen steps around the best point. The tests
 * write tables, paths and best point straight into the state, call the method, and fill in the
 * costs before SelectBest uses them. Draws are counted indirectly, by comparing the generator's
 * next number with that of a second generator advanced a known number of times. An ant whose
 * indices are all in the middle has not moved and tries again, until too many attempts reset the
 * tables.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "numeric/ran1.hpp"
#include "optimizer/dasa_class_modif.hpp"
#include "tests/optimizer/driver_optimizer.hpp"
#include "tests/support/process_generator.hpp"

namespace sncurve {
namespace {

using test::DriverOptimizer;
using ModifProbe = test::Probe<DASA_Class_Modif>;

// A smooth cost with its minimum inside the bounds, so that runs move.
double Cost(const std::vector<double>& p) {
    return (p[1] + 3) * (p[1] + 3) + (p[2] - 12) * (p[2] - 12) + (p[3] - 2.5) * (p[3] - 2.5);
}

double Clip(double x, double lo, double hi) {
    if (x < lo) x = lo;
    if (x > hi) x = hi;
    return x;
}

// The number a generator started from `seed` hands out at its n-th draw.
double NthDraw(int seed, int n) {
    // The seed is a by-value copy, so counting draws here does not disturb the caller's seed
    // variable or generator.
    Ran1State gen;
    double u = 0.0;
    for (int i = 0; i < n; ++i) u = gen.Next(seed);
    return u;
}

// Sets every row to weight 1 at the middle index and 0 elsewhere (optionally
// 1 - middleWeight at the index above it).
void ConcentrateOnMiddle(DasaState& opt, double middleWeight) {
    for (std::size_t i = 1; i <= 3; ++i) {
        const auto middle = static_cast<std::size_t>(opt.nLevels[i] + 1);
        std::vector<double>& row = opt.pheromone[i];
        std::fill(row.begin() + 1, row.end(), 0.0);
        // The two weights add up to 1, and 0.875 and 0.125 are exact in binary, so the boundary
        // between the two indices has no rounding error.
        row[middle] = middleWeight;
        row[middle + 1] = 1 - middleWeight;
    }
}

TEST(GenerateSolutions, BothGeneratorsAndRepeatedRunsGiveTheSameCandidates) {
    ModifProbe viaProcess = DriverOptimizer<ModifProbe>();
    ModifProbe viaOwned = DriverOptimizer<ModifProbe>();
    for (DasaState* opt : {&viaProcess.MutableState(), &viaOwned.MutableState()}) {
        opt->bestPoint = {0, -5, 100, 4};
        // The cost has to belong to the point just set, since SelectBest ranks the ants against
        // it.
        opt->bestCost = Cost(opt->bestPoint);
    }
    int seedProcess = -100;
    int seedOwned = -100;
    Ran1State owned;
    // These refer to the live state, so they show the new candidates after every call without
    // being fetched again.
    const Matrix& a = viaProcess.State().solutions;
    const Matrix& b = viaOwned.State().solutions;
    for (int it = 0; it < 200; ++it) {
        const bool resetA = viaProcess.GenerateSolutions(testing::ProcessGenerator(), seedProcess);
        const bool resetB = viaOwned.GenerateSolutions(owned, seedOwned);
        // Stops at the first difference, because each iteration builds on the best point and
        // tables of the one before.
        ASSERT_EQ(resetA, resetB) << it;
        ASSERT_EQ(a, b) << it;
        for (std::size_t j = 1; j <= 20; ++j) {
            viaProcess.MutableState().costs[j] = Cost(a[j]);
            viaOwned.MutableState().costs[j] = Cost(b[j]);
        }
        viaProcess.SelectBest();
        viaOwned.SelectBest();
    }
    test::ExpectSameState(viaProcess.State(), viaOwned.State());
    EXPECT_LT(viaOwned.State().bestCost, Cost({0, -5, 100, 4}));
}

TEST(GenerateSolutions, CandidatesAreTheBestPointPlusOneDigitTimesAStepWithinBounds) {
    ModifProbe probe = DriverOptimizer<ModifProbe>();
    DasaState& opt = probe.MutableState();
    // Close to the bounds, so that large steps are clipped on both sides.
    opt.bestPoint = {0, -0.02, 999.0, 0.6};
    opt.bestCost = Cost(opt.bestPoint);
    Ran1State gen;
    int seed = -765;
    const Matrix& candidates = opt.solutions;
    std::set<int> multipliers;
    int clippedLow = 0;
    int clippedHigh = 0;
    for (int it = 0; it < 300; ++it) {
        // Copied before the call because SelectBest may replace bestPoint, while the candidates
        // were built from this one.
        const std::vector<double> best = opt.bestPoint;
        probe.GenerateSolutions(gen, seed);
        for (std::size_t j = 1; j <= 20; ++j) {
            std::vector<int> fitting;
            for (int m = 1; m <= 9; ++m) {
                bool fits = true;
                for (std::size_t i = 1; i <= 3; ++i) {
                    const double step = opt.steps[i][static_cast<std::size_t>(opt.paths[j][i])];
                    // One m has to fit all three parameters. The bounds are applied after adding:
                    // from 999, a step of 10 with m = 1 gives 1009, which becomes 1000.
                    fits = fits &&
                           candidates[j][i] == Clip(best[i] + m * step, opt.lower[i], opt.upper[i]);
                }
                if (fits) fitting.push_back(m);
            }
            ASSERT_FALSE(fitting.empty()) << "iteration " << it << " ant " << j;
            // Several multipliers can fit when steps are zero or clipped, so only an unambiguous
            // ant counts as evidence that a multiplier was drawn.
            if (fitting.size() == 1) multipliers.insert(fitting[0]);
            for (std::size_t i = 1; i <= 3; ++i) {
                ASSERT_GE(candidates[j][i], opt.lower[i]);
                ASSERT_LE(candidates[j][i], opt.upper[i]);
                clippedLow += candidates[j][i] == opt.lower[i] ? 1 : 0;
                clippedHigh += candidates[j][i] == opt.upper[i] ? 1 : 0;
            }
            opt.costs[j] = Cost(candidates[j]);
        }
        probe.SelectBest();
    }
    EXPECT_EQ(multipliers, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_GT(clippedLow, 0);
    EXPECT_GT(clippedHigh, 0);
}

TEST(GenerateSolutions, StalledAntsUseAllResetsAndKeepDrawingFromTheOldTables) {
    const DASA_Class_Modif freshModif = DriverOptimizer<DASA_Class_Modif>();
    const DasaState& fresh = freshModif.State();
    ModifProbe probe = DriverOptimizer<ModifProbe>();
    DasaState& opt = probe.MutableState();
    opt.bestPoint = {0, -1, 10, 2};
    ConcentrateOnMiddle(opt, 1.0);
    // Ant 1 never gets past its attempts, so ants 2 to 20 draw no index. Their preset paths, one
    // above the middle, must survive and give steps of 1e-4.
    for (std::size_t j = 2; j <= 20; ++j) {
        for (std::size_t i = 1; i <= 3; ++i) opt.paths[j][i] = opt.nLevels[i] + 2;
    }
    Ran1State gen;
    int seed = -100;
    // Marks every cell with a value outside what the candidates can take here, so that a write to
    // row 0 or column 0 shows up.
    for (std::vector<double>& row : opt.solutions) std::fill(row.begin(), row.end(), -7.0);
    const Matrix& candidates = opt.solutions;

    EXPECT_TRUE(probe.GenerateSolutions(gen, seed));

    // 50 passes in which ant 1 stalls twice (3 draws each), then 20 multipliers.
    EXPECT_EQ(gen.Next(seed), NthDraw(-100, 50 * 2 * 3 + 20 + 1));
    EXPECT_EQ(opt.pheromone, fresh.pheromone);
    EXPECT_EQ(opt.scale, 4.0);
    for (std::size_t i = 1; i <= 3; ++i) {
        EXPECT_EQ(opt.paths[1][i], opt.nLevels[i] + 1);
        // The middle index has step zero, so whatever the multiplier, ant 1's candidate is the
        // best point itself.
        EXPECT_EQ(candidates[1][i], opt.bestPoint[i]);
    }
    for (std::size_t j = 2; j <= 20; ++j) {
        // Recovers the multiplier from parameter 1; the loop below requires the other parameters
        // to share it. The tolerance absorbs the rounding of the subtraction.
        const double m = (candidates[j][1] - opt.bestPoint[1]) / 1e-4;
        for (std::size_t i = 1; i <= 3; ++i) {
            EXPECT_EQ(opt.paths[j][i], opt.nLevels[i] + 2) << j;
            EXPECT_NEAR((candidates[j][i] - opt.bestPoint[i]) / 1e-4, m, 1e-6) << j;
        }
        EXPECT_GE(m, 1 - 1e-6);
        EXPECT_LE(m, 9 + 1e-6);
    }
    // Row 0 and column 0 are not data and stay untouched.
    for (std::size_t i = 0; i <= 3; ++i) EXPECT_EQ(candidates[0][i], -7.0);
    for (std::size_t j = 0; j <= 20; ++j) EXPECT_EQ(candidates[j][0], -7.0);
}

TEST(GenerateSolutions, DrawBeyondTheCumulativeTableKeepsThePreviousIndex) {
    ModifProbe probe = DriverOptimizer<ModifProbe>();
    DasaState& opt = probe.MutableState();
    opt.bestPoint = {0, -1, 10, 2};
    // A table that no draw can satisfy: every comparison with NaN fails.
    std::fill(opt.pheromone[2].begin() + 1, opt.pheromone[2].end(), std::nan(""));
    for (std::size_t j = 1; j <= 20; ++j) opt.paths[j][2] = 3;
    Ran1State gen;
    int seed = -123;

    // Index 3 is not the middle, so every ant is accepted at its first attempt
    // and no reset happens.
    EXPECT_FALSE(probe.GenerateSolutions(gen, seed));
    // A failed lookup still uses up its draw: 20 ants take 3 index draws each, then 20 multipliers
    // follow, so the next number is the 81st.
    EXPECT_EQ(gen.Next(seed), NthDraw(-123, 20 * 3 + 20 + 1));
    EXPECT_TRUE(std::isnan(opt.pheromone[2][9]));
    for (std::size_t j = 1; j <= 20; ++j) EXPECT_EQ(opt.paths[j][2], 3) << j;
}

// Replays the choosing rule for tables where, per parameter, a draw u <= 0.875
// lands on the middle index and a larger one on the index above it.
struct Replay {
    int resets = 0;
    std::vector<std::vector<int>> paths;
    Ran1State generator;
};

// Repeats passes over the ants until one completes or 50 resets are reached. Paths and generator
// carry on from pass to pass, and the thresholds stay those of the starting tables even after a
// reset.
Replay ReplayChoosing(const DasaState& start, int seed) {
    Replay r;
    r.paths = start.paths;
    int resets = 0;
    bool complete = false;
    while (!complete && resets < 50) {
        // Counts attempts for the whole pass. If ant 1 moves at attempt 1, ant 2 may stall at
        // attempts 2 to 5 and fails at the fifth, since 5 > 2 * 2; a counter of its own would
        // allow one more stall.
        int attempts = 0;
        std::size_t ant = 1;
        complete = true;
        while (ant <= 20) {
            ++attempts;
            bool moved = false;
            for (std::size_t i = 1; i <= 3; ++i) {
                const double u = r.generator.Next(seed);
                const int middle = start.nLevels[i] + 1;
                // The cumulative weight below the middle is 0, so a draw of exactly 0 already
                // satisfies the comparison at index 1.
                r.paths[ant][i] = u == 0.0 ? 1 : (u <= 0.875 ? middle : middle + 1);
                moved = moved || r.paths[ant][i] != middle;
            }
            if (moved) {
                ++ant;
            } else if (attempts > static_cast<int>(ant * ant)) {
                complete = false;
                ++resets;
                break;
            }
        }
    }
    // One multiplier per ant is drawn after the choosing ends, whether or not a pass completed;
    // this keeps the generator positions comparable.
    for (int j = 1; j <= 20; ++j) r.generator.Next(seed);
    r.resets = resets;
    return r;
}

TEST(GenerateSolutions, AttemptCounterRunsOverTheWholePass) {
    // Seeds for which a counter restarted for every ant would reset less often
    // and so draw fewer numbers.
    for (const int startSeed : {-765, -11, -1000}) {
        SCOPED_TRACE(startSeed);
        const DASA_Class_Modif freshModif = DriverOptimizer<DASA_Class_Modif>();
        const DasaState& fresh = freshModif.State();
        ModifProbe probe = DriverOptimizer<ModifProbe>();
        DasaState& opt = probe.MutableState();
        ConcentrateOnMiddle(opt, 0.875);
        const Replay expected = ReplayChoosing(opt, startSeed);
        // At least one reset is needed to exercise the counter, and fewer than 50 means that the
        // choosing ended with a complete pass.
        ASSERT_GT(expected.resets, 0);
        ASSERT_LT(expected.resets, 50);

        Ran1State gen;
        int seed = startSeed;
        EXPECT_TRUE(probe.GenerateSolutions(gen, seed));
        EXPECT_EQ(opt.paths, expected.paths);
        Ran1State after = expected.generator;
        // A positive seed continues the sequence where a negative one would restart it, so equal
        // numbers here mean both generators stand at the same position.
        int s1 = 1;
        int s2 = 1;
        EXPECT_EQ(gen.Next(s1), after.Next(s2));
        EXPECT_EQ(opt.pheromone, fresh.pheromone);
    }
}

}  // namespace
}  // namespace sncurve
