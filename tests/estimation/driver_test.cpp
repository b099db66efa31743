// The estimation driver on a small data table: the repetitions' starts, their
// independence from one another, and equality with a run over the
// process-wide generator.
#include "estimation/driver.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>

#include "estimation/settings.hpp"
#include "model/cost.hpp"
#include "tests/estimation/process_wide_run.hpp"

namespace sncurve {
namespace {

// Twelve results at four stress amplitudes, two of them run-outs (flag 0).
DataTable SmallTable() {
    return {{400, 2.1e4, 1}, {400, 3.5e4, 1}, {400, 5.0e4, 1}, {300, 1.2e5, 1},
            {300, 2.6e5, 1}, {300, 1.9e5, 1}, {250, 6.0e5, 1}, {250, 1.1e6, 1},
            {250, 2.0e6, 0}, {200, 4.0e6, 1}, {200, 9.0e6, 1}, {200, 1.0e7, 0}};
}

struct Prepared {
    RepetitionWorkspace work;
    LeastSquaresFit fit;
};

Prepared Prepare(const DataTable& table) {
    Prepared p;
    PrepareWorkspace(p.work);
    p.fit = FitStart(table, p.work);
    return p;
}

using testing::ProcessWideRun;

void ExpectSameResults(const EstimationResults& a, const EstimationResults& b) {
    for (std::size_t r = 1; r <= settings::kRepetitions; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(a.repBestCost[r], b.repBestCost[r]);
        for (std::size_t j = 1; j <= 3; ++j) EXPECT_EQ(a.repBestPoint[r][j], b.repBestPoint[r][j]);
    }
}

TEST(Driver, OwnGeneratorsGiveTheNumbersOfTheProcessWideOne) {
    const DataTable table = SmallTable();
    Prepared p = Prepare(table);
    const EstimationResults own = RunEstimation(table, 40, p.fit, p.work);
    ExpectSameResults(own, ProcessWideRun(table, 40));
    // The search moved away from the starts, so the comparison covers the
    // candidate generation and not only the start points.
    EXPECT_LT(own.repBestCost[1], Cost(table, p.fit.startVector));
}

TEST(Driver, RepetitionsDependOnNothingBeforeThem) {
    const DataTable table = SmallTable();
    Prepared p = Prepare(table);
    const EstimationResults sequential = RunEstimation(table, 25, p.fit, p.work);
    // Every repetition in a workspace of its own, last one first.
    EstimationResults reversed;
    for (int r = settings::kRepetitions; r >= 1; --r) {
        Prepared own = Prepare(table);
        RepetitionBest best = RunRepetition(table, 25, r, own.fit, own.work);
        reversed.repBestCost[static_cast<std::size_t>(r)] = best.bestCost;
        reversed.repBestPoint[static_cast<std::size_t>(r)] = best.bestPoint;
    }
    ExpectSameResults(sequential, reversed);
}

TEST(Driver, RandomStartsDependOnlyOnTheSeedAndStayInBounds) {
    const DataTable table = SmallTable();
    Prepared p = Prepare(table);
    for (int r = 2; r <= settings::kRepetitions; ++r) {
        SCOPED_TRACE(r);
        const RepetitionBest unsearched = RunRepetition(table, 0, r, p.fit, p.work);
        const ParamVector start = p.work.optimizer.startPoint;
        // Without iterations the result is the start point and its cost.
        EXPECT_EQ(unsearched.bestPoint, start);
        EXPECT_EQ(unsearched.bestCost, Cost(table, start));
        EXPECT_EQ(p.work.optimizer.startCost, unsearched.bestCost);
        for (std::size_t j = 1; j <= 3; ++j) {
            EXPECT_GE(start[j], settings::kLower[j]);
            EXPECT_LE(start[j], settings::kUpper[j]);
        }
        EXPECT_GE(start[3], 1.52500005);
        EXPECT_LE(start[3], 6.47499995);
        EXPECT_LE(std::abs(start[1] - p.fit.line.slope), 2.4995);
        EXPECT_LE(std::abs(start[2] - p.fit.line.intercept), 5.25);

        RunRepetition(table, 7, r, p.fit, p.work);
        EXPECT_EQ(p.work.optimizer.startPoint, start);
    }
}

TEST(Driver, FirstRepetitionStartsAtTheLeastSquaresStartEvenOutsideTheBounds) {
    // A slope of -100, below the lower bound -50 of a1.
    const DataTable steep = {{100, 1e200, 1}, {1000, 1e100, 1}};
    Prepared p = Prepare(steep);
    ASSERT_LT(p.fit.startVector[1], settings::kLower[1]);
    const RepetitionBest best = RunRepetition(steep, 0, 1, p.fit, p.work);
    EXPECT_EQ(best.bestPoint, p.fit.startVector);
    EXPECT_EQ(p.work.optimizer.startPoint, p.fit.startVector);

    // The random starts around it are brought into the bounds.
    RunRepetition(steep, 0, 2, p.fit, p.work);
    EXPECT_EQ(p.work.optimizer.startPoint[1], settings::kLower[1]);
}

TEST(Driver, OneIterationKeepsTheCheaperOfStartAndBestCandidate) {
    const DataTable table = SmallTable();
    Prepared p = Prepare(table);
    int improved = 0;
    for (int r = 1; r <= settings::kRepetitions; ++r) {
        SCOPED_TRACE(r);
        const RepetitionBest best = RunRepetition(table, 1, r, p.fit, p.work);
        const DASA_Class_Modif& opt = p.work.optimizer;
        std::size_t cheapest = 1;
        for (std::size_t a = 2; a <= static_cast<std::size_t>(opt.nAnts); ++a) {
            if (p.work.antCosts[a] < p.work.antCosts[cheapest]) cheapest = a;
        }
        if (p.work.antCosts[cheapest] < opt.startCost) {
            ++improved;
            EXPECT_EQ(best.bestCost, p.work.antCosts[cheapest]);
            for (std::size_t j = 1; j <= 3; ++j) {
                EXPECT_EQ(best.bestPoint[j], p.work.candidates[cheapest][j]);
            }
        } else {
            EXPECT_EQ(best.bestCost, opt.startCost);
            EXPECT_EQ(best.bestPoint, opt.startPoint);
        }
    }
    // Both branches matter; the data make at least one repetition improve.
    EXPECT_GT(improved, 0);
}

}  // namespace
}  // namespace sncurve
