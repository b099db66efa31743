/*
 * Checks how DASA_Base sets up its search tables and adapts them. The tests build an optimizer
 * with the driver's arguments, use a probe to change its state and call single steps, and compare
 * the resulting DasaState. SelectBest ties the steps together: an improvement leads to Intensify,
 * which widens the scale and centres the pheromone on the best path, and anything else leads to
 * Relax, which narrows the scale and lets the centres drift back. Parameters, ants and step
 * indices count from 1.
 */
#include "optimizer/dasa_base.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include "numeric/ran1.hpp"
#include "optimizer/cauchy_weight.hpp"
#include "optimizer/dasa_class_modif.hpp"
#include "tests/optimizer/driver_optimizer.hpp"

namespace sncurve {
namespace {

using test::Adapt;
using test::DriverOptimizer;
using BaseProbe = test::Probe<DASA_Base>;

constexpr double kPi = 3.141592653589793;

TEST(DasaBaseConstruction, DriverArgumentsDiscretiseEveryParameter) {
    const DASA_Base base = DriverOptimizer<DASA_Base>();
    const DasaState& opt = base.State();
    EXPECT_EQ(opt.nAnts, 20);
    EXPECT_EQ(opt.nParams, 3);
    EXPECT_EQ(opt.iteration, 0);
    EXPECT_EQ(opt.scale, 4.0);
    EXPECT_EQ(opt.scaleReduction, 0.0);

    struct Row {
        int lowExp, topExp, k;
        double spacing, lastStep;
    };
    // The number of levels is topExp - lowExp + 1, so -4 to 2 gives 7, and the spacing is 4
    // divided by it. The last step is 10 to the power topExp.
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
        // Index k + 1 is the zero step, with k negative steps below it and k positive ones above.
        // Centre, best path and every ant's path start there, so nothing favours a direction yet.
        EXPECT_EQ(opt.center[i], r.k + 1);
        EXPECT_EQ(opt.spacing[i], r.spacing);
        EXPECT_EQ(opt.bestPath[i], r.k + 1);
        for (std::size_t a = 0; a <= 20; ++a) EXPECT_EQ(opt.paths[a][i], r.k + 1);
        // 2k + 1 steps plus the spare slot 0, which makes 16 entries for 7 levels.
        ASSERT_EQ(opt.steps[i].size(), 2 * k + 2);
        ASSERT_EQ(opt.pheromone[i].size(), 2 * k + 2);
        EXPECT_EQ(opt.steps[i][k + 1], 0.0);
        EXPECT_EQ(opt.steps[i][2 * k + 1], r.lastStep);
        for (std::size_t j = 1; j <= k; ++j) {
            EXPECT_EQ(opt.steps[i][k + 1 + j], -opt.steps[i][k + 1 - j]);
        }
    }
    // Index 8 is the zero step, and index 8 + j holds 10^(j - 5): index 9 is 0.0001 and index 15
    // is 100.
    const std::vector<double> a1Steps = {0, -100,   -10,   -1,   -0.1, -0.01, -0.001, -0.0001,
                                         0, 0.0001, 0.001, 0.01, 0.1,  1,     10,     100};
    EXPECT_EQ(opt.steps[1], a1Steps);
}

TEST(DasaBaseConstruction, InitialPheromoneIsTheCauchyShapeOfWidthFour) {
    const DASA_Base base = DriverOptimizer<DASA_Base>();
    const DasaState& opt = base.State();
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
            // Indices j and 2k + 2 - j lie equally far from the middle, so for k = 7 entries 1 and
            // 15 must match exactly.
            EXPECT_EQ(row[j], row[2 * k + 2 - j]) << j;
            EXPECT_GE(row[j], row[1]);
            EXPECT_LE(row[j], row[k + 1]);
        }
        EXPECT_DOUBLE_EQ(row[k + 1], 1 / (4 * kPi));
        // The ends lie k * spacing = 4 from the centre, which equals the width, and there a Cauchy
        // curve has fallen to half its peak.
        EXPECT_DOUBLE_EQ(row[1], 1 / (8 * kPi));
        EXPECT_NEAR(sum, rows[i].sum, 5e-4);
        EXPECT_NEAR(row[k + 1] / sum, rows[i].middleShare, 5e-4);
    }
}

// A variant is copied only whole: nothing assigns across the hierarchy, and no
// DASA_Base is cut out of a variant, which would keep the variant's tables but
// adapt as the base.
static_assert(!std::is_copy_assignable_v<DASA_Base> && !std::is_move_assignable_v<DASA_Base>);
static_assert(!std::is_copy_assignable_v<DASA_Class_Modif> &&
              !std::is_move_assignable_v<DASA_Class_Modif>);
static_assert(!std::is_constructible_v<DASA_Base, const DASA_Class_Modif&> &&
              !std::is_constructible_v<DASA_Base, DASA_Class_Modif&&>);
// Copying a whole variant stays allowed, and the copy test below depends on it.
static_assert(std::is_copy_constructible_v<DASA_Class_Modif>);

TEST(DasaBaseCopy, CopiesEveryMemberAndKeepsTheVariantsAdaptations) {
    using ModifProbe = test::Probe<DASA_Class_Modif>;
    ModifProbe source = DriverOptimizer<ModifProbe>();
    // Gives members of different kinds values that a new optimizer does not have, so that a member
    // left out of the copy would show up as a difference.
    DasaState& s = source.MutableState();
    s.bestPath[1] = 10;
    s.bestPoint = {0, -3, 10, 2};
    s.bestCost = 123.5;
    s.startPoint = {0, -3, 10, 4};
    s.startCost = 130.25;
    s.costs[7] = 99.0;
    s.solutions[3][2] = 11.0;
    s.paths[4][3] = 2;
    s.iteration = 5;
    source.Intensify();

    const ModifProbe target = source;
    test::ExpectSameState(target.State(), source.State());

    // A copy still adapts as the variant: its improvement takes half the scale
    // off instead of evaporation times it.
    const DASA_Class_Modif fresh = DriverOptimizer<DASA_Class_Modif>();
    DASA_Class_Modif copy = fresh;
    const std::vector<double> start = {0, -3, 10, 4};
    Ran1State generator;
    int seed = -100;
    // The first evaluation costs 1 and later ones 0, so there is an improvement to adapt to. It
    // raises the scale to 4.08, and the variant's reduction is half of that, 2.04, where the base
    // would give 0.2 * 4.08 = 0.816.
    copy.Minimise(
        [calls = 0](const std::vector<double>&) mutable { return calls++ == 0 ? 1.0 : 0.0; }, start,
        1, generator, seed);
    EXPECT_DOUBLE_EQ(copy.State().scaleReduction, 2.04);
}

TEST(DasaBaseInitPheromone, RestoresTheConstructedDistributions) {
    const DASA_Base freshBase = DriverOptimizer<DASA_Base>();
    const DasaState& fresh = freshBase.State();
    BaseProbe probe = DriverOptimizer<BaseProbe>();
    const DasaState& opt = probe.State();
    // Moves the first two centres off their middles 8 and 9, while the third stays at its middle
    // 8. The reset has to bring the centres back to the middle, not to this best path.
    probe.MutableState().bestPath = {0, 10, 3, 8};
    probe.Intensify();
    probe.Relax();
    probe.Relax();
    // Makes sure that the adaptation changed the tables, as the comparisons after the reset would
    // otherwise prove nothing.
    ASSERT_NE(opt.pheromone, fresh.pheromone);
    probe.InitPheromone();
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
    // Intensify multiplies the scale by 1.02 and sets the reduction to 0.2 of the new scale. Relax
    // multiplies the scale by 0.99 and the reduction by 0.8. The width is scale minus reduction,
    // so "IR" gives 4.08 * 0.99 - 0.816 * 0.8 = 3.3864, and "RI" differs because its reduction is
    // set last.
    const Case cases[] = {{"I", 4.08, 0.816, 3.264},        {"R", 3.96, 0.0, 3.96},
                          {"IR", 4.0392, 0.6528, 3.3864},   {"RI", 4.0392, 0.80784, 3.23136},
                          {"II", 4.1616, 0.83232, 3.32928}, {"RR", 3.9204, 0.0, 3.9204}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.calls);
        // bestPath stays at the middle indices, so every centre does too and
        // the middle entry is the peak 1 / (pi * width).
        BaseProbe opt = DriverOptimizer<BaseProbe>();
        DasaState& s = opt.MutableState();
        Adapt(opt, c.calls);
        EXPECT_DOUBLE_EQ(s.scale, c.scale);
        EXPECT_DOUBLE_EQ(s.scaleReduction, c.reduction);
        for (std::size_t i = 1; i <= 3; ++i) {
            const auto middle = static_cast<std::size_t>(s.nLevels[i] + 1);
            EXPECT_EQ(s.center[i], static_cast<double>(middle));
            EXPECT_DOUBLE_EQ(s.pheromone[i][middle], 1 / (kPi * c.width));
        }
    }
}

TEST(DasaBaseAdaptation, CentreJumpsToTheBestIndexAndDriftsBackToTheMiddle) {
    struct Case {
        int bestIndex;
        std::vector<double> centres;  // after Intensify, then after each Relax
    };
    // Each Relax removes a fifth of the distance to the middle index 8: 10 goes to 10 - 0.4 = 9.6,
    // then to 9.6 - 0.32 = 9.28. From 5 the drift runs upwards in the same way, and a centre
    // already at 8 stays.
    const Case cases[] = {{10, {10, 9.6, 9.28, 9.024}}, {5, {5, 5.6, 6.08}}, {8, {8, 8, 8}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bestIndex);
        BaseProbe opt = DriverOptimizer<BaseProbe>();
        DasaState& s = opt.MutableState();
        s.bestPath[1] = c.bestIndex;
        opt.Intensify();
        EXPECT_EQ(s.center[1], c.centres[0]);
        for (std::size_t n = 1; n < c.centres.size(); ++n) {
            opt.Relax();
            EXPECT_DOUBLE_EQ(s.center[1], c.centres[n]) << "after Relax " << n;
        }
    }
}

TEST(DasaBaseAdaptation, IntensifyReplacesTheTableAroundTheBestIndex) {
    BaseProbe opt = DriverOptimizer<BaseProbe>();
    DasaState& s = opt.MutableState();
    s.bestPath[1] = 10;
    opt.Intensify();
    EXPECT_NEAR(s.pheromone[1][10], 0.0975, 5e-5);
    EXPECT_DOUBLE_EQ(s.pheromone[1][10], 1 / (kPi * 3.264));
    // Distances are counted in indices times the spacing: index 1 is 9 * 4 / 7, about 5.143, from
    // the centre, which divides the peak 0.0975 by 1 + (5.143 / 3.264)^2, about 3.48.
    EXPECT_NEAR(s.pheromone[1][1], 0.0280, 5e-5);
    EXPECT_NEAR(s.pheromone[1][15], 0.0552, 5e-5);
}

TEST(DasaBaseAdaptation, CentreOnTheFarSideOfTheMiddleGoesToTheMiddle) {
    BaseProbe opt = DriverOptimizer<BaseProbe>();
    DasaState& s = opt.MutableState();
    s.center[1] = 10.0;
    s.bestPath[1] = 5;
    // The centre 10 and the best index 5 lie on opposite sides of the middle 8. The centre is then
    // set to the middle at once, where an ordinary drift would give 9.6.
    opt.Relax();
    EXPECT_EQ(s.center[1], 8.0);
}

TEST(DasaBaseAdaptation, WidthIsLimitedWhileScaleKeepsItsValue) {
    BaseProbe grow = DriverOptimizer<BaseProbe>();
    DasaState& g = grow.MutableState();
    // After n calls the width is 3.2 * 1.02^n, about 7.96 for 46 calls, so the next call is the
    // first to pass the limit of 8.
    Adapt(grow, std::string(46, 'I'));
    EXPECT_LT(g.scale - g.scaleReduction, 8.0);
    EXPECT_GT(g.pheromone[1][8], CauchyWeight(0, 8.0));
    grow.Intensify();
    EXPECT_NEAR(g.scale - g.scaleReduction, 8.1163, 1e-4);
    // Only the width used for the table is capped. Scale and reduction keep growing, as the next
    // Intensify shows, so a later Relax starts from the uncapped values.
    EXPECT_EQ(g.pheromone[1][8], CauchyWeight(0, 8.0));
    grow.Intensify();
    EXPECT_GT(g.scale - g.scaleReduction, 8.1163 * 1.01);

    BaseProbe shrink = DriverOptimizer<BaseProbe>();

    DasaState& sh = shrink.MutableState();
    // 4 * 0.99^1970 is about 1.008e-8, just above the lower limit, and one more Relax takes it
    // below. No Intensify has run, so the reduction is 0 and the width equals the scale.
    Adapt(shrink, std::string(1970, 'R'));
    EXPECT_GE(sh.scale, 1e-8);
    // The peak is 1 / (pi * width), so a width still above the limit gives a lower peak than the
    // limit itself.
    EXPECT_LT(sh.pheromone[1][8], CauchyWeight(0, 1e-8));
    shrink.Relax();
    EXPECT_LT(sh.scale, 1e-8);
    EXPECT_EQ(sh.pheromone[1][8], CauchyWeight(0, 1e-8));
    // Every entry stays finite and positive at the smallest width.
    for (std::size_t j = 1; j <= 15; ++j) {
        EXPECT_GT(sh.pheromone[1][j], 0.0);
        EXPECT_TRUE(std::isfinite(sh.pheromone[1][j]));
    }
}

TEST(CauchyWeight, WidthLimitKeepsValuesAtTheBounds) {
    EXPECT_EQ(LimitWidth(8.0), 8.0);
    EXPECT_EQ(LimitWidth(1e-8), 1e-8);
    EXPECT_EQ(LimitWidth(8.5), 8.0);
    // Zero and negative widths are raised to 1e-8 as well, which keeps the division by the width
    // in the Cauchy formula finite.
    EXPECT_EQ(LimitWidth(0.0), 1e-8);
    EXPECT_EQ(LimitWidth(-1.0), 1e-8);
    EXPECT_EQ(LimitWidth(3.3), 3.3);
}

// --- SelectBest -------------------------------------------------------------

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The listed costs replace the common value for single ants. Ants count from 1, which leaves 0
// free to mean that no ant wins.
struct SelectCase {
    const char* name;
    std::vector<std::pair<std::size_t, double>> costs;  // ant, cost
    double others;                                      // cost of every other ant
    double bestCost;
    std::size_t winner;  // 0: no improvement
};

TEST(SelectBest, TakesTheStrictlyCheapestAntOnlyWhenItImproves) {
    // Ant 1 is the first candidate and a later ant replaces it only by being strictly cheaper.
    // Ties therefore stay with the lower ant, and a NaN in ant 1 blocks the others because no
    // comparison with NaN is true. The candidate must then beat the best cost strictly, except
    // that a NaN best cost yields to any number, infinity included.
    const SelectCase cases[] = {
        {"tie goes to the lower ant", {{5, 1.0}, {3, 1.0}}, 100.0, 50.0, 3},
        {"NaN of a later ant is skipped", {{2, kNaN}, {6, 1.0}}, 100.0, 50.0, 6},
        {"NaN of ant 1 is never replaced", {{1, kNaN}, {4, 1.0}}, 100.0, 50.0, 0},
        {"equal to the best cost", {{9, 50.0}}, 100.0, 50.0, 0},
        {"all dearer", {}, 100.0, 50.0, 0},
        {"a NaN best cost gives way to a number", {{4, 1.0}}, 100.0, kNaN, 4},
        {"infinity beats a NaN best cost", {{1, kInf}}, kNaN, kNaN, 1},
        {"NaN of ant 1 cannot replace a NaN best cost", {{1, kNaN}, {4, 1.0}}, 100.0, kNaN, 0},
        {"every ant NaN", {}, kNaN, 50.0, 0},
        {"last ant", {{20, 99.0}}, 100.0, 100.0, 20},
    };
    for (const SelectCase& c : cases) {
        SCOPED_TRACE(c.name);
        BaseProbe opt = DriverOptimizer<BaseProbe>();
        DasaState& s = opt.MutableState();
        for (std::size_t a = 1; a <= 20; ++a) {
            for (std::size_t i = 1; i <= 3; ++i) {
                // Keeps the index within 1 to 15, valid for every parameter, and different from
                // the ant number for most ants. Paths repeat after 15 ants, but the points do not:
                // ant 3 gets 31, 32, 33.
                s.paths[a][i] = static_cast<int>(a % 15 + 1);
                s.solutions[a][i] = static_cast<double>(10 * a + i);
            }
            s.costs[a] = c.others;
        }
        // Runs after the loop so that the listed costs overwrite the common one.
        for (const auto& [ant, cost] : c.costs) s.costs[ant] = cost;
        s.bestPoint = {0, 1, 2, 3};
        s.bestCost = c.bestCost;
        // A copy, because SelectBest may change bestPath in place.
        const std::vector<int> pathBefore = s.bestPath;

        const bool improved = opt.SelectBest();

        // The iteration is counted whether or not the best solution improved.
        EXPECT_EQ(s.iteration, 1);
        EXPECT_EQ(improved, c.winner != 0);
        if (c.winner != 0) {
            // Cost, path and point must all come from the same ant, since Intensify centres the
            // pheromone on the path stored here.
            EXPECT_EQ(s.bestCost, s.costs[c.winner]);
            EXPECT_EQ(s.bestPath, s.paths[c.winner]);
            EXPECT_EQ(s.bestPoint, s.solutions[c.winner]);
            EXPECT_DOUBLE_EQ(s.scale, 4.08);  // Intensify ran
            EXPECT_EQ(s.center[1], s.bestPath[1]);
        } else {
            // NaN is not equal to itself, so an unchanged NaN best cost needs its own check.
            if (std::isnan(c.bestCost)) {
                EXPECT_TRUE(std::isnan(s.bestCost));
            } else {
                EXPECT_EQ(s.bestCost, c.bestCost);
            }
            EXPECT_EQ(s.bestPath, pathBefore);
            EXPECT_EQ(s.bestPoint, (std::vector<double>{0, 1, 2, 3}));
            EXPECT_DOUBLE_EQ(s.scale, 3.96);  // Relax ran
        }
    }
}

}  // namespace
}  // namespace sncurve
