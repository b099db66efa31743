// The whole search through the optimizer's public interface: what the cost
// sees, what the search returns, and where a NaN cost ranks.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "numeric/ran1.hpp"
#include "optimizer/dasa_class_modif.hpp"
#include "tests/optimizer/driver_optimizer.hpp"

namespace sncurve {
namespace {

using test::DriverOptimizer;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

const std::vector<double> kStart = {0, -5, 100, 4};

// A smooth cost with its minimum 0 at (-3, 12, 2.5), inside the bounds.
double Bowl(const std::vector<double>& p) {
    return (p[1] + 3) * (p[1] + 3) + (p[2] - 12) * (p[2] - 12) + (p[3] - 2.5) * (p[3] - 2.5);
}

// A cost that records every point it is called with.
struct RecordingCost {
    std::vector<std::vector<double>> points;
    DasaCost Of(double (*cost)(const std::vector<double>&)) {
        return [this, cost](const std::vector<double>& p) {
            points.push_back(p);
            return cost(p);
        };
    }
};

// The first recorded point of the lowest cost.
std::vector<double> FirstCheapest(const std::vector<std::vector<double>>& points,
                                  double (*cost)(const std::vector<double>&)) {
    std::size_t best = 0;
    for (std::size_t k = 1; k < points.size(); ++k) {
        if (cost(points[k]) < cost(points[best])) best = k;
    }
    return points[best];
}

TEST(Minimise, CallsTheCostForTheStartThenOncePerAntAndKeepsTheFirstCheapest) {
    DASA_Class_Modif opt = DriverOptimizer<DASA_Class_Modif>();
    RecordingCost recorder;
    Ran1State generator;
    int seed = -100;
    const DasaBest best = opt.Minimise(recorder.Of(Bowl), kStart, 7, generator, seed);

    const DasaState& s = opt.State();
    const auto& seen = recorder.points;
    ASSERT_EQ(seen.size(), 1u + 7 * 20);
    EXPECT_EQ(seen[0], kStart);
    EXPECT_EQ(s.startPoint, kStart);
    EXPECT_EQ(s.startCost, Bowl(kStart));
    EXPECT_EQ(s.iteration, 7);
    // The last iteration's calls are the ants' candidates in ant order, and
    // their costs went to the ants.
    for (std::size_t a = 1; a <= 20; ++a) {
        EXPECT_EQ(seen[6 * 20 + a], s.solutions[a]) << a;
        EXPECT_EQ(s.costs[a], Bowl(s.solutions[a])) << a;
    }
    EXPECT_EQ(best.cost, s.bestCost);
    EXPECT_EQ(best.point, s.bestPoint);
    EXPECT_EQ(best.point, FirstCheapest(seen, Bowl));
    EXPECT_LT(best.cost, Bowl(kStart));
}

TEST(Minimise, WithoutIterationsTheResultIsTheStart) {
    for (const int itMax : {0, -3}) {
        SCOPED_TRACE(itMax);
        DASA_Class_Modif opt = DriverOptimizer<DASA_Class_Modif>();
        RecordingCost recorder;
        Ran1State generator;
        int seed = -100;
        const DasaBest best = opt.Minimise(recorder.Of(Bowl), kStart, itMax, generator, seed);
        EXPECT_EQ(recorder.points.size(), 1u);
        EXPECT_EQ(best.point, kStart);
        EXPECT_EQ(best.cost, Bowl(kStart));
        EXPECT_EQ(opt.State().iteration, 0);
        // No number was drawn.
        Ran1State untouched;
        int untouchedSeed = -100;
        EXPECT_EQ(generator.Next(seed), untouched.Next(untouchedSeed));
    }
}

TEST(Minimise, BothVariantsApproachTheMinimumOfASmoothCost) {
    Ran1State generator;
    int seed = -765;
    DASA_Base base = DriverOptimizer<DASA_Base>();
    const DasaBest fromBase = base.Minimise(Bowl, kStart, 400, generator, seed);
    seed = -765;
    DASA_Class_Modif modif = DriverOptimizer<DASA_Class_Modif>();
    const DasaBest fromModif = modif.Minimise(Bowl, kStart, 400, generator, seed);

    for (const DasaBest* best : {&fromBase, &fromModif}) {
        EXPECT_LT(best->cost, 1e-2);
        EXPECT_NEAR(best->point[1], -3.0, 0.1);
        EXPECT_NEAR(best->point[2], 12.0, 0.1);
        EXPECT_NEAR(best->point[3], 2.5, 0.1);
    }
    // The same numbers, different adaptations: the searches part ways.
    EXPECT_NE(fromBase.point, fromModif.point);
}

// Costs with NaN where the model's likelihood has them: everywhere, at the
// start only, or for a large shape (the start's shape is 4).
double AlwaysNaN(const std::vector<double>&) {
    return kNaN;
}
double NaNAtTheStart(const std::vector<double>& p) {
    return p == kStart ? kNaN : Bowl(p);
}
double NaNForLargeShape(const std::vector<double>& p) {
    return p[3] > 3.0 ? kNaN : Bowl(p);
}

TEST(Minimise, ANaNCostIsDearerThanAnyNumber) {
    struct Case {
        const char* name;
        double (*cost)(const std::vector<double>&);
        int itMax;
        bool finite;  // whether the best cost is a number
    };
    const Case cases[] = {
        {"every cost NaN keeps the start", AlwaysNaN, 30, false},
        {"a NaN start gives way to the first number", NaNAtTheStart, 1, true},
        {"a search from a NaN start leaves the NaN region", NaNForLargeShape, 60, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DASA_Class_Modif opt = DriverOptimizer<DASA_Class_Modif>();
        RecordingCost recorder;
        Ran1State generator;
        int seed = -11;
        const DasaBest best = opt.Minimise(recorder.Of(c.cost), kStart, c.itMax, generator, seed);
        EXPECT_EQ(std::isfinite(best.cost), c.finite);
        if (c.finite) {
            // The search kept a point it was shown, no dearer than the first
            // number it saw.
            const auto& seen = recorder.points;
            EXPECT_NE(std::find(seen.begin(), seen.end(), best.point), seen.end());
            EXPECT_EQ(best.cost, c.cost(best.point));
            const auto firstNumber = std::find_if(
                seen.begin(), seen.end(), [&](const auto& p) { return !std::isnan(c.cost(p)); });
            ASSERT_NE(firstNumber, seen.end());
            EXPECT_LE(best.cost, c.cost(*firstNumber));
        } else {
            EXPECT_EQ(best.point, kStart);
        }
    }
}

// NaN at about one point in four, by the bits of the point; Bowl elsewhere.
double SprinkledNaN(const std::vector<double>& p) {
    std::uint64_t h = 0;
    for (const double x : p) h = h * 1000003 ^ std::bit_cast<std::uint64_t>(x);
    return (h >> 7) % 4 == 0 ? kNaN : Bowl(p);
}
// Bowl rounded to whole numbers: many ants tie.
double Terraced(const std::vector<double>& p) {
    return std::round(Bowl(p));
}

TEST(Minimise, CostsThatStopAtTheBarLeaveTheSearchAsItIs) {
    // A cost that stops early gives, at or above its bar, some number at
    // least the bar: here the bar itself, the next double or a huge number,
    // the choices most likely to tie with or mislead the comparisons.
    using Report = double (*)(double bar);
    const Report reports[] = {
        [](double bar) { return bar; },
        [](double bar) { return std::nextafter(bar, INFINITY); },
        [](double) { return 1e300; },
    };
    double (*const costs[])(const std::vector<double>&) = {Bowl, NaNAtTheStart, NaNForLargeShape,
                                                           SprinkledNaN, Terraced};
    for (const auto cost : costs) {
        for (const Report report : reports) {
            DASA_Class_Modif exact = DriverOptimizer<DASA_Class_Modif>();
            RecordingCost exactPoints;
            Ran1State generator;
            int seed = -9684;
            const DasaBest expected =
                exact.Minimise(exactPoints.Of(cost), kStart, 60, generator, seed);

            DASA_Class_Modif bounded = DriverOptimizer<DASA_Class_Modif>();
            std::vector<std::vector<double>> boundedPoints;
            int reported = 0;
            const DasaBoundedCost stopping = [&](const std::vector<double>& p, double bar) {
                boundedPoints.push_back(p);
                const double c = cost(p);
                if (c < bar || bar == INFINITY) return c;
                ++reported;
                return report(bar);
            };
            seed = -9684;
            const DasaBest got = bounded.Minimise(stopping, kStart, 60, generator, seed);

            // Every candidate, and so every choice of the search, is the same.
            EXPECT_EQ(boundedPoints, exactPoints.points);
            EXPECT_EQ(std::bit_cast<std::uint64_t>(got.cost),
                      std::bit_cast<std::uint64_t>(expected.cost));
            EXPECT_EQ(got.point, expected.point);
            EXPECT_EQ(bounded.State().pheromone, exact.State().pheromone);
            EXPECT_EQ(bounded.State().scale, exact.State().scale);
            EXPECT_GT(reported, 0);
        }
    }
}

}  // namespace
}  // namespace sncurve
