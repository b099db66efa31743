#pragma once

#include <gtest/gtest.h>

#include <string_view>

#include "estimation/settings.hpp"
#include "optimizer/dasa_base.hpp"

namespace sncurve::test {

// An optimizer built with the driver's bounds, precisions and factors.
template <typename Optimizer>
Optimizer DriverOptimizer() {
    return Optimizer(settings::kLower, settings::kUpper, settings::kPrecision, settings::kBase,
                     settings::kEvaporation, settings::kScaleIncrease, settings::kScaleDecrease);
}

// Runs a sequence of adaptations, 'I' for Intensify and 'R' for Relax.
inline void Adapt(DASA_Base& opt, std::string_view calls) {
    for (const char c : calls) {
        if (c == 'I') {
            opt.Intensify();
        } else {
            opt.Relax();
        }
    }
}

// Every data member of a equals the one of b.
inline void ExpectSameState(const DASA_Base& a, const DASA_Base& b) {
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
