#include "inference/horizon_probit.hpp"

#include <cmath>

#include "base/check.hpp"
#include "inference/din50100_cautions.hpp"
#include "inference/probit_scatter.hpp"
#include "model/normal_distribution.hpp"
#include "numeric/least_squares.hpp"

namespace sncurve {

double HorizonFailureProbability(int failures, int tests) {
    SNCURVE_CHECK(tests > 0 && failures >= 0 && failures <= tests);
    const double n = tests;
    if (failures == tests) return std::pow(0.5, 1.0 / n);
    if (failures == 0) return 1.0 - std::pow(0.5, 1.0 / n);
    return (3.0 * failures - 1.0) / (3.0 * n + 1.0);
}

HorizonProbit EvaluateHorizonProbit(std::span<const Horizon> horizons,
                                    std::vector<Caution>& cautions) {
    HorizonProbit out;
    int tests = 0;
    int failures = 0;
    std::vector<double> x;
    std::vector<double> z;
    for (const Horizon& h : horizons) {
        ProbitPoint p{h.Sa, h.tests, h.failures, HorizonFailureProbability(h.failures, h.tests),
                      0.0};
        p.quantile = NormalQuantile(p.probability);
        out.points.push_back(p);
        tests += h.tests;
        failures += h.failures;
        x.push_back(std::log10(h.Sa));
        z.push_back(p.quantile);
    }
    if (horizons.empty()) {
        cautions.push_back(NoHorizonsCaution());
        return out;
    }
    if (horizons.size() < 2) {
        cautions.push_back(OneHorizonCaution(horizons.front().Sa));
        return out;
    }
    if (failures == 0 || failures == tests) {
        cautions.push_back(HorizonsOneOutcomeCaution(tests, failures == tests));
        return out;
    }
    const LeastSquaresLine line = FitLine(x, z);
    ProbitFit fit;
    fit.slope = line.slope;
    fit.intercept = line.intercept;
    if (line.slope > 0.0) {
        fit.SD = std::pow(10.0, -line.intercept / line.slope);
        fit.TS = ProbitScatterRatio(line.slope);
    }
    // A line that falls, or rises so little that S_D or T_S leave the doubles, places nothing.
    if (!(line.slope > 0.0) || !std::isfinite(fit.SD) || !(fit.SD > 0.0) ||
        !std::isfinite(fit.TS)) {
        cautions.push_back(ProbitSlopeCaution());
        return out;
    }
    const double lowest = horizons.back().Sa;
    const double highest = horizons.front().Sa;
    if (fit.SD < lowest || fit.SD > highest) {
        cautions.push_back(SdExtrapolatedCaution(fit.SD, lowest, highest));
    }
    out.fit = fit;
    return out;
}

}  // namespace sncurve
