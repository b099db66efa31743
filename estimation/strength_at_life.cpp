#include "estimation/strength_at_life.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "model/quantile.hpp"

namespace sncurve {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The bracket search steps down in log10 Sa from kFirstStep, doubling, as far
// as kFarthest (a factor 1000 in Sa); bisection ends at kResolution.
constexpr double kFirstStep = 0.01;
constexpr double kFarthest = 3.0;
constexpr double kResolution = 1e-12;

// log10 Sa where the one-sided lower bound of ln N_p by `method` equals
// ln(life), below xHigh where it lies below; NaN when not found.
double LowerStrength(const QuantileBounder& bounder, BoundMethod method, double xHigh,
                     double lnLife, double prob) {
    const auto excess = [&](double x) {
        return bounder.LogOneSidedLower(method, x, prob) - lnLife;
    };
    double high = xHigh;  // excess < 0: the bound's life is shorter than the reference
    double low = kNaN;    // excess >= 0
    for (double step = kFirstStep; step <= kFarthest; step *= 2.0) {
        const double e = excess(xHigh - step);
        if (std::isnan(e)) return kNaN;
        if (e >= 0.0) {
            low = xHigh - step;
            break;
        }
        high = xHigh - step;
    }
    if (std::isnan(low)) return kNaN;
    // The bounds are continuous in Sa (the bootstrap's through order
    // statistics of continuous functions), so bisection converges.
    while (high - low > kResolution * std::max(1.0, std::abs(low))) {
        const double middle = 0.5 * (low + high);
        const double e = excess(middle);
        if (std::isnan(e)) return kNaN;
        (e >= 0.0 ? low : high) = middle;
    }
    return 0.5 * (low + high);
}

}  // namespace

StrengthAtLife FindStrengthAtLife(const QuantileBounder& bounder, const Parameters& estimate,
                                  double life, double prob) {
    StrengthAtLife s;
    s.life = life;
    s.prob = prob;
    const double x = Log10StressAtLife(estimate, life, prob);
    s.Sa = std::pow(10.0, x);
    const double lnLife = std::log(life);
    s.waldLower = std::pow(10.0, LowerStrength(bounder, BoundMethod::kWald, x, lnLife, prob));
    s.profileLower = std::pow(10.0, LowerStrength(bounder, BoundMethod::kProfile, x, lnLife, prob));
    s.bootstrapLower =
        std::pow(10.0, LowerStrength(bounder, BoundMethod::kBootstrap, x, lnLife, prob));
    return s;
}

}  // namespace sncurve
