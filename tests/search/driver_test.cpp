// The estimation driver on a small data table: the repetitions' starts, their
// independence from one another, equality with a run over the process-wide
// generator, and repetitions whose costs are NaN.
#include "search/driver.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdio>

#include "formats/result_file.hpp"
#include "model/cost.hpp"
#include "model/search_space.hpp"
#include "search/search_settings.hpp"
#include "tests/search/process_wide_run.hpp"

namespace sncurve {
namespace {

// Twelve results at four stress amplitudes, two of them run-outs (flag 0).
DataTable SmallTable() {
    return {{400, 2.1e4, 1}, {400, 3.5e4, 1}, {400, 5.0e4, 1}, {300, 1.2e5, 1},
            {300, 2.6e5, 1}, {300, 1.9e5, 1}, {250, 6.0e5, 1}, {250, 1.1e6, 1},
            {250, 2.0e6, 0}, {200, 4.0e6, 1}, {200, 9.0e6, 1}, {200, 1.0e7, 0}};
}

using testing::ProcessWideRun;

void ExpectSameResults(const EstimationResults& a, const EstimationResults& b) {
    for (std::size_t r = 1; r <= settings::kRepetitions; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(a.repBestCost[r], b.repBestCost[r]);
        for (std::size_t j = 1; j <= 3; ++j) EXPECT_EQ(a.repBestPoint[r][j], b.repBestPoint[r][j]);
    }
}

// The start point of repetition r and the generator after drawing it.
struct Start {
    ParamVector point;
    Ran1State generator;
    int seed;
};

Start StartOf(int r, const LeastSquaresFit& fit) {
    Start s{{}, {}, settings::kSeeds[static_cast<std::size_t>(r)]};
    s.point = RepetitionStart(r, fit, s.generator, s.seed);
    return s;
}

TEST(Driver, OwnGeneratorsGiveTheNumbersOfTheProcessWideOne) {
    const DataTable table = SmallTable();
    const LeastSquaresFit fit = FitStart(table);
    const EstimationResults own = RunEstimation(table, 40, fit);
    ExpectSameResults(own, ProcessWideRun(table, 40));
    // The search moved away from the starts, so the comparison covers the
    // candidate generation and not only the start points.
    EXPECT_LT(own.repBestCost[1], Cost(table, fit.startVector));
}

TEST(Driver, RepetitionsDependOnNothingBeforeThem) {
    const DataTable table = SmallTable();
    const EstimationResults sequential = RunEstimation(table, 25, FitStart(table));
    // Every repetition on a start fitted afresh, last one first.
    EstimationResults reversed;
    for (int r = settings::kRepetitions; r >= 1; --r) {
        RepetitionBest best = RunRepetition(table, 25, r, FitStart(table));
        reversed.repBestCost[static_cast<std::size_t>(r)] = best.bestCost;
        reversed.repBestPoint[static_cast<std::size_t>(r)] = best.bestPoint;
    }
    ExpectSameResults(sequential, reversed);
}

TEST(Driver, RandomStartsDependOnlyOnTheSeedAndStayInBounds) {
    const DataTable table = SmallTable();
    const LeastSquaresFit fit = FitStart(table);
    for (int r = 2; r <= settings::kRepetitions; ++r) {
        SCOPED_TRACE(r);
        const ParamVector start = StartOf(r, fit).point;
        const RepetitionBest unsearched = RunRepetition(table, 0, r, fit);
        // Without iterations the result is the start point and its cost.
        EXPECT_EQ(unsearched.bestPoint, start);
        EXPECT_EQ(unsearched.bestCost, Cost(table, start));
        for (std::size_t j = 1; j <= 3; ++j) {
            EXPECT_GE(start[j], settings::kLower[j]);
            EXPECT_LE(start[j], settings::kUpper[j]);
        }
        EXPECT_GE(start[3], 1.52500005);
        EXPECT_LE(start[3], 6.47499995);
        EXPECT_LE(std::abs(start[1] - fit.line.slope), 2.4995);
        EXPECT_LE(std::abs(start[2] - fit.line.intercept), 5.25);
    }
}

TEST(Driver, FirstRepetitionStartsAtTheLeastSquaresStartEvenOutsideTheBounds) {
    // A slope of -100, below the lower bound -50 of a1.
    const DataTable steep = {{100, 1e200, 1}, {1000, 1e100, 1}};
    const LeastSquaresFit fit = FitStart(steep);
    ASSERT_LT(fit.startVector[1], settings::kLower[1]);
    const RepetitionBest best = RunRepetition(steep, 0, 1, fit);
    EXPECT_EQ(best.bestPoint, fit.startVector);
    EXPECT_EQ(StartOf(1, fit).point, fit.startVector);

    // The random starts around it are brought into the bounds.
    EXPECT_EQ(StartOf(2, fit).point[1], settings::kLower[1]);
}

TEST(Driver, OneIterationKeepsTheCheaperOfStartAndBestCandidate) {
    const DataTable table = SmallTable();
    const LeastSquaresFit fit = FitStart(table);
    int improved = 0;
    for (int r = 1; r <= settings::kRepetitions; ++r) {
        SCOPED_TRACE(r);
        const RepetitionBest best = RunRepetition(table, 1, r, fit);
        // The same iteration once more, to look at the ants' costs.
        Start start = StartOf(r, fit);
        DASA_Class_Modif opt = MakeOptimizer();
        opt.Minimise([&table](const ParamVector& p) { return Cost(table, p); }, start.point, 1,
                     start.generator, start.seed);
        const DasaState& s = opt.State();
        std::size_t cheapest = 1;
        for (std::size_t a = 2; a <= static_cast<std::size_t>(s.nAnts); ++a) {
            if (s.costs[a] < s.costs[cheapest]) cheapest = a;
        }
        if (s.costs[cheapest] < s.startCost) {
            ++improved;
            EXPECT_EQ(best.bestCost, s.costs[cheapest]);
            for (std::size_t j = 1; j <= 3; ++j) {
                EXPECT_EQ(best.bestPoint[j], s.solutions[cheapest][j]);
            }
        } else {
            EXPECT_EQ(best.bestCost, s.startCost);
            EXPECT_EQ(best.bestPoint, s.startPoint);
        }
    }
    // Both branches matter; the data make at least one repetition improve.
    EXPECT_GT(improved, 0);
}

// Records whose likelihood is NaN at some points of the search space: lives
// near the smallest double, and lives of 1e-300 and 1e300 cycles.
const DataTable kTinyLives = {{200, 4.9e-324, 1}, {300, 1e-320, 1}, {400, 1e-310, 1}};
const DataTable kExtremeLives = {{1e-300, 1e5, 1}, {1e300, 2e4, 1}, {1, 3e4, 1}};

TEST(Driver, RepetitionsStartingAtANaNCostMoveToNumbers) {
    for (const DataTable* table : {&kTinyLives, &kExtremeLives}) {
        const LeastSquaresFit fit = FitStart(*table);
        int nanStarts = 0;
        for (int r = 1; r <= settings::kRepetitions; ++r) {
            SCOPED_TRACE(r);
            if (!std::isnan(RunRepetition(*table, 0, r, fit).bestCost)) continue;
            ++nanStarts;
            EXPECT_TRUE(std::isfinite(RunRepetition(*table, 50, r, fit).bestCost));
        }
        // The data reach the situation they stand for.
        EXPECT_GT(nanStarts, 0);
    }
}

TEST(Driver, BestRepetitionIsTheCheapestNumber) {
    for (const int itMax : {0, 50}) {
        SCOPED_TRACE(itMax);
        const EstimationResults results = RunEstimation(kTinyLives, itMax, FitStart(kTinyLives));
        std::FILE* sink = std::tmpfile();
        ASSERT_NE(sink, nullptr);
        const auto best = static_cast<std::size_t>(WriteResults(sink, results));
        std::fclose(sink);
        const double bestCost = results.repBestCost[best];
        EXPECT_TRUE(std::isfinite(bestCost));
        for (std::size_t r = 1; r <= settings::kRepetitions; ++r) {
            if (!std::isnan(results.repBestCost[r])) {
                EXPECT_LE(bestCost, results.repBestCost[r]) << r;
            }
        }
        // Without iterations repetition 1 keeps the NaN cost of its start.
        if (itMax == 0) {
            EXPECT_TRUE(std::isnan(results.repBestCost[1]));
        }
    }
}

}  // namespace
}  // namespace sncurve
