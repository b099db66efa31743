#include "inference/strength_at_life.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "numeric/non_finite.hpp"

namespace sncurve {
namespace {

// The bracket search steps down in log10 Sa from kFirstStep, doubling, as far
// as kFarthest (a factor 1000 in Sa). The root is taken when the bound's
// ln N_p is within kExcessTolerance of ln(life), or the bracket narrower than
// kResolution, or after kMaxStrengthSteps.
constexpr double kFirstStep = 0.01;
constexpr double kFarthest = 3.0;
constexpr double kExcessTolerance = 1e-11;
constexpr double kResolution = 1e-12;
constexpr int kMaxStrengthSteps = 200;

// log10 Sa where the one-sided lower bound of ln N_p by `method` equals
// ln(life), below xHigh where it lies below; NaN when not found, and then *gap says why.
double LowerStrength(const QuantileBounder& bounder, BoundMethod method, double xHigh,
                     double lnLife, double prob, StrengthGap* gap) {
    bool outOfBudget = false;
    const auto excess = [&](double x) {
        const double e = bounder.LogOneSidedLower(method, x, prob, &outOfBudget) - lnLife;
        if (std::isnan(e)) *gap = outOfBudget ? StrengthGap::kOutOfBudget : StrengthGap::kUndefined;
        return e;
    };
    // Bracket: excess < 0 at high (the bound's life is shorter than the
    // reference), >= 0 at low.
    double high = xHigh;
    double eHigh = excess(high);
    double low = kNaN;
    double eLow = kNaN;
    for (double step = kFirstStep; step <= kFarthest && std::isnan(low); step *= 2.0) {
        const double x = xHigh - step;
        const double e = excess(x);
        if (std::isnan(e)) return kNaN;
        if (e >= 0.0) {
            low = x;
            eLow = e;
        } else {
            high = x;
            eHigh = e;
        }
    }
    if (std::isnan(eHigh)) return kNaN;
    if (std::isnan(low)) {
        *gap = StrengthGap::kNotReached;
        return kNaN;
    }
    // Regula falsi with the Illinois modification: the bounds are continuous
    // in Sa (the bootstrap's through order statistics of continuous
    // functions), and nearly linear there, so it converges in a few steps.
    int keptSide = 0;  // +1: low was kept last time, -1: high
    for (int steps = 0;
         steps < kMaxStrengthSteps && high - low > kResolution * std::max(1.0, std::abs(low));
         ++steps) {
        double x = std::isfinite(eHigh) && std::isfinite(eLow)
                       ? high - eHigh * (high - low) / (eHigh - eLow)
                       : 0.5 * (low + high);
        if (!(x > low && x < high)) x = 0.5 * (low + high);
        const double e = excess(x);
        if (std::isnan(e)) return kNaN;
        if (std::abs(e) <= kExcessTolerance) return x;
        if (e > 0.0) {
            low = x;
            eLow = e;
            if (keptSide == -1) eHigh *= 0.5;
            keptSide = -1;
        } else {
            high = x;
            eHigh = e;
            if (keptSide == 1) eLow *= 0.5;
            keptSide = 1;
        }
    }
    return 0.5 * (low + high);
}

// 10^log10Sa, or NaN where that is no positive finite double: a curve nearly flat at the life
// reaches it only above the largest or below the smallest of them.
double Amplitude(double log10Sa) {
    const double Sa = std::pow(10.0, log10Sa);
    return std::isfinite(Sa) && Sa > 0.0 ? Sa : kNaN;
}

}  // namespace

StrengthAtLife FindStrengthAtLife(const QuantileBounder& bounder, const Eigen::VectorXd& estimate,
                                  double life, double prob) {
    StrengthAtLife s;
    s.life = life;
    s.prob = prob;
    const double x = bounder.Fit().model->Log10StressAtLife(estimate, life, prob);
    s.Sa = Amplitude(x);
    if (std::isnan(s.Sa)) {
        s.waldLower = s.profileLower = s.bootstrapLower = kNaN;
        return s;
    }
    const double lnLife = std::log(life);
    s.waldLower =
        Amplitude(LowerStrength(bounder, BoundMethod::kWald, x, lnLife, prob, &s.waldGap));
    s.profileLower =
        Amplitude(LowerStrength(bounder, BoundMethod::kProfile, x, lnLife, prob, &s.profileGap));
    s.bootstrapLower = Amplitude(
        LowerStrength(bounder, BoundMethod::kBootstrap, x, lnLife, prob, &s.bootstrapGap));
    return s;
}

void MarkExtrapolation(StrengthAtLife& s, const CensoredSample& sample) {
    double lowSa = std::numeric_limits<double>::infinity();
    double highSa = 0.0;
    double lowN = std::numeric_limits<double>::infinity();
    double highN = 0.0;
    for (const CensoredLife& t : sample) {
        const double Sa = std::pow(10.0, t.log10Sa);
        const double N = std::exp(t.lnN);
        lowSa = std::min(lowSa, Sa);
        highSa = std::max(highSa, Sa);
        lowN = std::min(lowN, N);
        highN = std::max(highN, N);
    }
    s.extrapolation = !(s.Sa >= lowSa && s.Sa <= highSa && s.life >= lowN && s.life <= highN);
}

}  // namespace sncurve
