#pragma once

#include <gtest/gtest.h>

#include <array>
#include <string_view>

#include "optimizer/dasa_base.hpp"

namespace sncurve::test {

// The search space and factors the estimation gives the optimizer, 1-based by
// parameter (a1, a0, BETA), copied so that these tests need the optimizer only.
inline constexpr std::array<double, 4> kLower = {0.0, -50.0, -50.0, 0.500001};
inline constexpr std::array<double, 4> kUpper = {0.0, -0.01, 1000.0, 50.0};
inline constexpr std::array<double, 4> kPrecision = {0.0, 1e-4, 1e-4, 1e-4};
inline constexpr double kBase = 10.0;
inline constexpr double kEvaporation = 0.2;
inline constexpr double kScaleIncrease = 0.02;
inline constexpr double kScaleDecrease = 0.01;

// An optimizer whose steps, adaptations and state the tests reach directly.
template <typename Optimizer>
class Probe : public Optimizer {
  public:
    using Optimizer::GenerateSolutions;
    using Optimizer::InitPheromone;
    using Optimizer::Intensify;
    using Optimizer::MutableState;
    using Optimizer::Optimizer;
    using Optimizer::Relax;
    using Optimizer::SelectBest;
};

// An optimizer built with the estimation's bounds, precisions and factors.
template <typename Optimizer>
Optimizer DriverOptimizer() {
    return Optimizer(kLower, kUpper, kPrecision, kBase, kEvaporation, kScaleIncrease,
                     kScaleDecrease);
}

// Runs a sequence of adaptations, 'I' for Intensify and 'R' for Relax.
template <typename Optimizer>
void Adapt(Probe<Optimizer>& opt, std::string_view calls) {
    for (const char c : calls) {
        if (c == 'I') {
            opt.Intensify();
        } else {
            opt.Relax();
        }
    }
}

// Every data member of a equals the one of b.
inline void ExpectSameState(const DasaState& a, const DasaState& b) {
    EXPECT_EQ(a.iteration, b.iteration);
    EXPECT_EQ(a.nAnts, b.nAnts);
    EXPECT_EQ(a.base, b.base);
    EXPECT_EQ(a.evaporation, b.evaporation);
    EXPECT_EQ(a.scaleIncrease, b.scaleIncrease);
    EXPECT_EQ(a.scaleDecrease, b.scaleDecrease);
    EXPECT_EQ(a.scale, b.scale);
    EXPECT_EQ(a.scaleReduction, b.scaleReduction);
    EXPECT_EQ(a.initScale, b.initScale);
    EXPECT_EQ(a.initScaleReduction, b.initScaleReduction);
    EXPECT_EQ(a.nParams, b.nParams);
    EXPECT_EQ(a.topExp, b.topExp);
    EXPECT_EQ(a.lowExp, b.lowExp);
    EXPECT_EQ(a.nLevels, b.nLevels);
    EXPECT_EQ(a.center, b.center);
    EXPECT_EQ(a.lower, b.lower);
    EXPECT_EQ(a.upper, b.upper);
    EXPECT_EQ(a.precision, b.precision);
    EXPECT_EQ(a.steps, b.steps);
    EXPECT_EQ(a.pheromone, b.pheromone);
    EXPECT_EQ(a.spacing, b.spacing);
    EXPECT_EQ(a.paths, b.paths);
    EXPECT_EQ(a.solutions, b.solutions);
    EXPECT_EQ(a.costs, b.costs);
    EXPECT_EQ(a.startPoint, b.startPoint);
    EXPECT_EQ(a.startCost, b.startCost);
    EXPECT_EQ(a.bestPath, b.bestPath);
    EXPECT_EQ(a.bestPoint, b.bestPoint);
    EXPECT_EQ(a.bestCost, b.bestCost);
}

}  // namespace sncurve::test
