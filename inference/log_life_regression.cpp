/*
 * Fits log10 life against log10 stress amplitude over the failures, either with a least-squares
 * slope or with the slope given. RegressLogLife makes one pass for the means, a second for the
 * centred sums and a third for the residuals, since each pass needs the result of the one before.
 */
#include "inference/log_life_regression.hpp"

#include <cmath>
#include <limits>
#include <set>

namespace sncurve {

// Dividing by ln 10 changes the base: ln N = 13.8155 gives 6, a life of a million cycles.
double Log10Life(const CensoredLife& test) {
    return test.lnN / std::log(10.0);
}

LogLifeRegression RegressLogLife(const CensoredSample& sample) {
    LogLifeRegression r;
    std::set<double> levels;
    double xSum = 0.0;
    double ySum = 0.0;
    for (const CensoredLife& t : sample) {
        if (!t.failure) {
            ++r.runOuts;
            continue;
        }
        ++r.failures;
        levels.insert(t.log10Sa);
        xSum += t.log10Sa;
        ySum += Log10Life(t);
    }
    r.levels = static_cast<int>(levels.size());
    const double nan = std::numeric_limits<double>::quiet_NaN();
    if (r.failures == 0) {
        r.xMean = r.yMean = r.slope = r.intercept = r.residualSquares = nan;
        return r;
    }
    r.xMean = xSum / r.failures;
    r.yMean = ySum / r.failures;
    // Sums of centred terms: the raw sums of squares would cancel for tightly grouped levels.
    for (const CensoredLife& t : sample) {
        if (!t.failure) continue;
        const double dx = t.log10Sa - r.xMean;
        r.sxx += dx * dx;
        r.sxy += dx * (Log10Life(t) - r.yMean);
    }
    // On a single level sxx has no spread to divide by, so the slope is undefined; the means and
    // counts already set stay usable.
    if (r.levels < 2) {
        r.slope = r.intercept = r.residualSquares = nan;
        return r;
    }
    r.slope = r.sxy / r.sxx;
    r.intercept = r.yMean - r.slope * r.xMean;
    for (const CensoredLife& t : sample) {
        if (!t.failure) continue;
        const double e = Log10Life(t) - (r.intercept + r.slope * t.log10Sa);
        r.residualSquares += e * e;
    }
    return r;
}

LogConstant FixedSlopeConstant(const CensoredSample& sample, double m) {
    double sum = 0.0;
    int n = 0;
    for (const CensoredLife& t : sample) {
        if (!t.failure) continue;
        // With m = 3, a life of 10^6 at an amplitude of 100 gives 6 + 3 * 2 = 12.
        sum += Log10Life(t) + m * t.log10Sa;
        ++n;
    }
    LogConstant c;
    // Without a failure this is 0 / 0, so the mean is NaN.
    c.mean = sum / n;
    double squares = 0.0;
    for (const CensoredLife& t : sample) {
        if (!t.failure) continue;
        const double d = Log10Life(t) + m * t.log10Sa - c.mean;
        squares += d * d;
    }
    c.sd = n >= 2 ? std::sqrt(squares / (n - 1)) : std::numeric_limits<double>::quiet_NaN();
    return c;
}

}  // namespace sncurve
