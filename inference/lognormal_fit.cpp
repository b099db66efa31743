#include "inference/lognormal_fit.hpp"

#include <cmath>
#include <numbers>

#include "model/lognormal_cost.hpp"
#include "model/parameter_box.hpp"

namespace sncurve {
namespace {

// The search space: wide enough for any S-N data, sigma kept above zero.
const ParameterBox kLogNormalBox = {Parameters(-1e3, -1e4, 1e-6), Parameters(1e3, 1e4, 1e3)};

// A starting scatter when the least-squares residuals give none.
constexpr double kStartSigma = 0.3;

Parameters LeastSquaresStart(const CensoredSample& sample) {
    const double n = static_cast<double>(sample.size());
    double sx = 0.0, sy = 0.0;
    for (const CensoredLife& r : sample) {
        sx += r.log10Sa;
        sy += r.lnN / std::numbers::ln10;
    }
    const double mx = sx / n;
    const double my = sy / n;
    double sxx = 0.0, sxy = 0.0;
    for (const CensoredLife& r : sample) {
        sxx += (r.log10Sa - mx) * (r.log10Sa - mx);
        sxy += (r.log10Sa - mx) * (r.lnN / std::numbers::ln10 - my);
    }
    const double b1 = sxx > 0.0 ? sxy / sxx : 0.0;
    const double b0 = my - b1 * mx;
    double rss = 0.0;
    for (const CensoredLife& r : sample) {
        const double e = r.lnN / std::numbers::ln10 - (b0 + b1 * r.log10Sa);
        rss += e * e;
    }
    const double sigma = std::sqrt(rss / n);
    return {b1, b0, sigma > 1e-3 ? sigma : kStartSigma};
}

}  // namespace

double Aic3(double logLikelihood) {
    return 2.0 * 3.0 - 2.0 * logLikelihood;
}

LogNormalFit FitLogNormal(const CensoredSample& sample) {
    LogNormalFit f;
    if (sample.empty()) return f;
    const BoundedNewtonResult m = MinimiseBoundedNewton(
        [&sample](const Parameters& q) { return EvaluateLogNormalCost(sample, q); },
        LeastSquaresStart(sample), kLogNormalBox);
    f.converged = IsConvergence(m.stop);
    f.stop = m.stop;
    f.estimate = m.x;
    f.logLikelihood = -m.atX.value;
    f.aic = Aic3(f.logLikelihood);
    return f;
}

}  // namespace sncurve
