/*
 * Tests whether a straight line describes the failures, by comparing the scatter of the level
 * means about the line with the scatter of the lives about their own level means. TestLinearity
 * groups the failures by level, sums both kinds of squares and takes their ratio as an F
 * statistic. The regression must come from the same sample, since its failure count sets the
 * degrees of freedom.
 */
#include "inference/linearity_test.hpp"

#include <cmath>
#include <limits>
#include <map>

#include "numeric/f_distribution.hpp"

namespace sncurve {
namespace {

constexpr double kLinearityLevel = 0.95;

struct LevelSums {
    int n = 0;
    double sum = 0.0;
};

}  // namespace

LinearityTest TestLinearity(const CensoredSample& sample, const LogLifeRegression& regression) {
    std::map<double, LevelSums> levels;
    for (const CensoredLife& t : sample) {
        if (!t.failure) continue;
        // Levels are keyed by the exact log10Sa, so lives count as replicates only when their
        // values are identical.
        LevelSums& l = levels[t.log10Sa];
        ++l.n;
        l.sum += Log10Life(t);
    }
    LinearityTest test;
    test.levels = static_cast<int>(levels.size());
    const int n = regression.failures;
    if (test.levels < 3 || n <= test.levels) return test;
    test.done = true;
    // Two degrees go to the line's slope and intercept: 12 failures on 4 levels leave 2 for lack
    // of fit and 8 for pure error.
    test.lackOfFitDegrees = test.levels - 2;
    test.pureErrorDegrees = n - test.levels;
    for (const auto& [x, l] : levels) {
        const double d = l.sum / l.n - (regression.intercept + regression.slope * x);
        // Weighted by the level's number of failures, since d is the departure of a mean.
        test.lackOfFitSquares += l.n * d * d;
    }
    for (const CensoredLife& t : sample) {
        if (!t.failure) continue;
        const LevelSums& l = levels.at(t.log10Sa);
        const double d = Log10Life(t) - l.sum / l.n;
        test.pureErrorSquares += d * d;
    }
    const double lackOfFit = test.lackOfFitSquares / test.lackOfFitDegrees;
    const double pureError = test.pureErrorSquares / test.pureErrorDegrees;
    // Replicates without any scatter make every departure from the line significant.
    if (pureError > 0.0) {
        test.statistic = lackOfFit / pureError;
    } else {
        test.statistic = lackOfFit > 0.0 ? std::numeric_limits<double>::infinity() : 0.0;
    }
    test.critical = FQuantile(kLinearityLevel, test.lackOfFitDegrees, test.pureErrorDegrees);
    test.pValue = FUpperTail(test.statistic, test.lackOfFitDegrees, test.pureErrorDegrees);
    test.linear = test.statistic <= test.critical;
    return test;
}

}  // namespace sncurve
