#include "optimizer/dasa_base.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "optimizer/cauchy_weight.hpp"
#include "optimizer/dasa_class_modif.hpp"
#include "tests/optimizer/driver_optimizer.hpp"

namespace sncurve {
namespace {

using test::Adapt;
using test::DriverOptimizer;

constexpr double kPi = 3.141592653589793;

TEST(DasaBaseConstruction, DriverArgumentsDiscretiseEveryParameter) {
    const DASA_Base opt = DriverOptimizer<DASA_Base>();
    EXPECT_EQ(opt.nAnts, 20);
    EXPECT_EQ(opt.nParams, 3);
    EXPECT_EQ(opt.iteration, 0);
    EXPECT_EQ(opt.scale, 4.0);
    EXPECT_EQ(opt.scaleReduction, 0.0);

    struct Row {
        int lowExp, topExp, k;
        double spacing, lastStep;
    };
    const Row rows[] = {{0, 0, 1, 0.0, 0.0},  // row 0: only nLevels is set
                        {-4, 2, 7, 4.0 / 7, 100.0},
                        {-4, 3, 8, 0.5, 1000.0},
                        {-4, 2, 7, 4.0 / 7, 100.0}};
    EXPECT_EQ(opt.nLevels[0], 1);
    EXPECT_EQ(opt.steps[0].size(), 4u);
    EXPECT_EQ(opt.pheromone[0].size(), 4u);
    for (std::size_t i = 1; i <= 3; ++i) {
        const Row& r = rows[i];
        const auto k = static_cast<std::size_t>(r.k);
        SCOPED_TRACE("parameter " + std::to_string(i));
        EXPECT_EQ(opt.lowExp[i], r.lowExp);
        EXPECT_EQ(opt.topExp[i], r.topExp);
        EXPECT_EQ(opt.nLevels[i], r.k);
        EXPECT_EQ(opt.center[i], r.k + 1);
        EXPECT_EQ(opt.spacing[i], r.spacing);
        EXPECT_EQ(opt.bestPath[i], r.k + 1);
        for (std::size_t a = 0; a <= 20; ++a) EXPECT_EQ(opt.paths[a][i], r.k + 1);
        ASSERT_EQ(opt.steps[i].size(), 2 * k + 2);
        ASSERT_EQ(opt.pheromone[i].size(), 2 * k + 2);
        EXPECT_EQ(opt.steps[i][k + 1], 0.0);
        EXPECT_EQ(opt.steps[i][2 * k + 1], r.lastStep);
        for (std::size_t j = 1; j <= k; ++j) {
            EXPECT_EQ(opt.steps[i][k + 1 + j], -opt.steps[i][k + 1 - j]);
        }
    }
    const std::vector<double> a1Steps = {0, -100,   -10,   -1,   -0.1, -0.01, -0.001, -0.0001,
                                         0, 0.0001, 0.001, 0.01, 0.1,  1,     10,     100};
    EXPECT_EQ(opt.steps[1], a1Steps);
}

TEST(DasaBaseConstruction, InitialPheromoneIsTheCauchyShapeOfWidthFour) {
    const DASA_Base opt = DriverOptimizer<DASA_Base>();
    struct Row {
        double sum, middleShare;
    };
    const Row rows[] = {{0, 0}, {0.914, 0.087}, {1.039, 0.077}, {0.914, 0.087}};
    for (std::size_t i = 1; i <= 3; ++i) {
        SCOPED_TRACE("parameter " + std::to_string(i));
        const auto k = static_cast<std::size_t>(opt.nLevels[i]);
        const std::vector<double>& row = opt.pheromone[i];
        double sum = 0.0;
        for (std::size_t j = 1; j <= 2 * k + 1; ++j) {
            sum += row[j];
            EXPECT_EQ(row[j], row[2 * k + 2 - j]) << j;
            EXPECT_GE(row[j], row[1]);
            EXPECT_LE(row[j], row[k + 1]);
        }
        EXPECT_DOUBLE_EQ(row[k + 1], 1 / (4 * kPi));
        EXPECT_DOUBLE_EQ(row[1], 1 / (8 * kPi));
        EXPECT_NEAR(sum, rows[i].sum, 5e-4);
        EXPECT_NEAR(row[k + 1] / sum, rows[i].middleShare, 5e-4);
    }
}

TEST(DasaBaseConstruction, DefaultConstructedHasNoTables) {
    const DASA_Class_Modif opt;
    EXPECT_EQ(opt.iteration, 0);
    EXPECT_EQ(opt.nAnts, 0);
    EXPECT_EQ(opt.nParams, 0);
    EXPECT_TRUE(opt.steps.empty());
    EXPECT_TRUE(opt.pheromone.empty());
    EXPECT_TRUE(opt.paths.empty());
}

TEST(DasaBaseAssignment, CopiesEveryMemberAndKeepsTheTargetsClass) {
    DASA_Class_Modif source = DriverOptimizer<DASA_Class_Modif>();
    source.bestPath[1] = 10;
    source.bestPoint = {0, -3, 10, 2};
    source.bestCost = 123.5;
    source.startPoint = {0, -3, 10, 4};
    source.startCost = 130.25;
    source.costs[7] = 99.0;
    source.solutions[3][2] = 11.0;
    source.paths[4][3] = 2;
    source.iteration = 5;
    source.Intensify();

    DASA_Class_Modif target;
    target = source;
    test::ExpectSameState(target, source);

    // Through a base reference the assigned object still adapts as the variant:
    // its improvement takes half the scale off instead of evaporation times it.
    target = DriverOptimizer<DASA_Class_Modif>();
    DASA_Base& asBase = target;
    asBase.Intensify();
    EXPECT_DOUBLE_EQ(target.scaleReduction, 2.04);
}

TEST(DasaBaseInitPheromone, RestoresTheConstructedDistributions) {
    const DASA_Base fresh = DriverOptimizer<DASA_Base>();
    DASA_Base opt = fresh;
    opt.bestPath = {0, 10, 3, 8};
    opt.Intensify();
    opt.Relax();
    opt.Relax();
    ASSERT_NE(opt.pheromone, fresh.pheromone);
    opt.InitPheromone();
    EXPECT_EQ(opt.scale, fresh.scale);
    EXPECT_EQ(opt.scaleReduction, fresh.scaleReduction);
    EXPECT_EQ(opt.spacing, fresh.spacing);
    EXPECT_EQ(opt.center, fresh.center);
    EXPECT_EQ(opt.pheromone, fresh.pheromone);
}

TEST(DasaBaseAdaptation, ScaleReductionAndWidthFollowTheFactors) {
    struct Case {
        const char* calls;
        double scale, reduction, width;
    };
    const Case cases[] = {{"I", 4.08, 0.816, 3.264},        {"R", 3.96, 0.0, 3.96},
                          {"IR", 4.0392, 0.6528, 3.3864},   {"RI", 4.0392, 0.80784, 3.23136},
                          {"II", 4.1616, 0.83232, 3.32928}, {"RR", 3.9204, 0.0, 3.9204}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.calls);
        // bestPath stays at the middle indices, so every centre does too and
        // the middle entry is the peak 1 / (pi * width).
        DASA_Base opt = DriverOptimizer<DASA_Base>();
        Adapt(opt, c.calls);
        EXPECT_DOUBLE_EQ(opt.scale, c.scale);
        EXPECT_DOUBLE_EQ(opt.scaleReduction, c.reduction);
        for (std::size_t i = 1; i <= 3; ++i) {
            const auto middle = static_cast<std::size_t>(opt.nLevels[i] + 1);
            EXPECT_EQ(opt.center[i], static_cast<double>(middle));
            EXPECT_DOUBLE_EQ(opt.pheromone[i][middle], 1 / (kPi * c.width));
        }
    }
}

TEST(DasaBaseAdaptation, CentreJumpsToTheBestIndexAndDriftsBackToTheMiddle) {
    struct Case {
        int bestIndex;
        std::vector<double> centres;  // after Intensify, then after each Relax
    };
    const Case cases[] = {{10, {10, 9.6, 9.28, 9.024}}, {5, {5, 5.6, 6.08}}, {8, {8, 8, 8}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bestIndex);
        DASA_Base opt = DriverOptimizer<DASA_Base>();
        opt.bestPath[1] = c.bestIndex;
        opt.Intensify();
        EXPECT_EQ(opt.center[1], c.centres[0]);
        for (std::size_t n = 1; n < c.centres.size(); ++n) {
            opt.Relax();
            EXPECT_DOUBLE_EQ(opt.center[1], c.centres[n]) << "after Relax " << n;
        }
    }
}

TEST(DasaBaseAdaptation, IntensifyReplacesTheTableAroundTheBestIndex) {
    DASA_Base opt = DriverOptimizer<DASA_Base>();
    opt.bestPath[1] = 10;
    opt.Intensify();
    EXPECT_NEAR(opt.pheromone[1][10], 0.0975, 5e-5);
    EXPECT_DOUBLE_EQ(opt.pheromone[1][10], 1 / (kPi * 3.264));
    EXPECT_NEAR(opt.pheromone[1][1], 0.0280, 5e-5);
    EXPECT_NEAR(opt.pheromone[1][15], 0.0552, 5e-5);
}

TEST(DasaBaseAdaptation, CentreOnTheFarSideOfTheMiddleGoesToTheMiddle) {
    DASA_Base opt = DriverOptimizer<DASA_Base>();
    opt.center[1] = 10.0;
    opt.bestPath[1] = 5;
    opt.Relax();
    EXPECT_EQ(opt.center[1], 8.0);
}

TEST(DasaBaseAdaptation, WidthIsLimitedWhileScaleKeepsItsValue) {
    DASA_Base grow = DriverOptimizer<DASA_Base>();
    Adapt(grow, std::string(46, 'I'));
    EXPECT_LT(grow.scale - grow.scaleReduction, 8.0);
    EXPECT_GT(grow.pheromone[1][8], CauchyWeight(0, 8.0));
    grow.Intensify();
    EXPECT_NEAR(grow.scale - grow.scaleReduction, 8.1163, 1e-4);
    EXPECT_EQ(grow.pheromone[1][8], CauchyWeight(0, 8.0));
    grow.Intensify();
    EXPECT_GT(grow.scale - grow.scaleReduction, 8.1163 * 1.01);

    DASA_Base shrink = DriverOptimizer<DASA_Base>();
    Adapt(shrink, std::string(1970, 'R'));
    EXPECT_GE(shrink.scale, 1e-8);
    EXPECT_LT(shrink.pheromone[1][8], CauchyWeight(0, 1e-8));
    shrink.Relax();
    EXPECT_LT(shrink.scale, 1e-8);
    EXPECT_EQ(shrink.pheromone[1][8], CauchyWeight(0, 1e-8));
    // Every entry stays finite and positive at the smallest width.
    for (std::size_t j = 1; j <= 15; ++j) {
        EXPECT_GT(shrink.pheromone[1][j], 0.0);
        EXPECT_TRUE(std::isfinite(shrink.pheromone[1][j]));
    }
}

TEST(CauchyWeight, WidthLimitKeepsValuesAtTheBounds) {
    EXPECT_EQ(LimitWidth(8.0), 8.0);
    EXPECT_EQ(LimitWidth(1e-8), 1e-8);
    EXPECT_EQ(LimitWidth(8.5), 8.0);
    EXPECT_EQ(LimitWidth(0.0), 1e-8);
    EXPECT_EQ(LimitWidth(-1.0), 1e-8);
    EXPECT_EQ(LimitWidth(3.3), 3.3);
}

// --- SelectBest -------------------------------------------------------------

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct SelectCase {
    const char* name;
    std::vector<std::pair<std::size_t, double>> costs;  // ant, cost; others 100
    double bestCost;
    std::size_t winner;  // 0: no improvement
};

TEST(SelectBest, TakesTheStrictlyCheapestAntOnlyWhenItImproves) {
    const SelectCase cases[] = {
        {"tie goes to the lower ant", {{5, 1.0}, {3, 1.0}}, 50.0, 3},
        {"NaN of a later ant is skipped", {{2, kNaN}, {6, 1.0}}, 50.0, 6},
        {"NaN of ant 1 is never replaced", {{1, kNaN}, {4, 1.0}}, 50.0, 0},
        {"equal to the best cost", {{9, 50.0}}, 50.0, 0},
        {"all dearer", {}, 50.0, 0},
        {"best cost not a number", {{4, 1.0}}, kNaN, 0},
        {"last ant", {{20, 99.0}}, 100.0, 20},
    };
    for (const SelectCase& c : cases) {
        SCOPED_TRACE(c.name);
        DASA_Base opt = DriverOptimizer<DASA_Base>();
        for (std::size_t a = 1; a <= 20; ++a) {
            for (std::size_t i = 1; i <= 3; ++i) {
                opt.paths[a][i] = static_cast<int>(a % 15 + 1);
                opt.solutions[a][i] = static_cast<double>(10 * a + i);
            }
            opt.costs[a] = 100.0;
        }
        for (const auto& [ant, cost] : c.costs) opt.costs[ant] = cost;
        opt.bestPoint = {0, 1, 2, 3};
        opt.bestCost = c.bestCost;
        const std::vector<int> pathBefore = opt.bestPath;

        const bool improved = opt.SelectBest();

        EXPECT_EQ(opt.iteration, 1);
        EXPECT_EQ(improved, c.winner != 0);
        if (c.winner != 0) {
            EXPECT_EQ(opt.bestCost, opt.costs[c.winner]);
            EXPECT_EQ(opt.bestPath, opt.paths[c.winner]);
            EXPECT_EQ(opt.bestPoint, opt.solutions[c.winner]);
            EXPECT_DOUBLE_EQ(opt.scale, 4.08);  // Intensify ran
            EXPECT_EQ(opt.center[1], opt.bestPath[1]);
        } else {
            if (std::isnan(c.bestCost)) {
                EXPECT_TRUE(std::isnan(opt.bestCost));
            } else {
                EXPECT_EQ(opt.bestCost, c.bestCost);
            }
            EXPECT_EQ(opt.bestPath, pathBefore);
            EXPECT_EQ(opt.bestPoint, (std::vector<double>{0, 1, 2, 3}));
            EXPECT_DOUBLE_EQ(opt.scale, 3.96);  // Relax ran
        }
    }
}

}  // namespace
}  // namespace sncurve
