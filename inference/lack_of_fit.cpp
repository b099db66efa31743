#include "inference/lack_of_fit.hpp"

#include <cmath>
#include <cstddef>

#include "inference/kaplan_meier.hpp"

namespace sncurve {
namespace {

const MethodBounds& BoundsBy(const QuantileBounds& b, BoundMethod method) {
    switch (method) {
        case BoundMethod::kWald:
            return b.wald;
        case BoundMethod::kBootstrap:
            return b.bootstrap;
        case BoundMethod::kProfile:
            break;
    }
    return b.profile;
}

LevelFit FitAtLevel(const CensoredSample& sample, double key, const QuantileBounds& median,
                    BoundMethod method) {
    LevelFit level;
    level.Sa = median.Sa;
    std::vector<Observation> lives;
    for (const CensoredLife& r : sample) {
        if (r.log10Sa != key) continue;
        lives.push_back({std::exp(r.lnN), r.failure});
        level.failures += r.failure ? 1 : 0;
    }
    level.tests = static_cast<int>(lives.size());
    SortForKaplanMeier(lives);
    const KaplanMeierMedian observed = MedianOfSorted(lives);
    level.observedReached = !observed.beyond;
    level.observedMedian = observed.value;
    level.fittedMedian = median.life;
    level.interval = BoundsBy(median, method);
    level.outside = level.observedReached && level.interval.available &&
                    (level.observedMedian < level.interval.lower ||
                     level.observedMedian > level.interval.upper);
    return level;
}

}  // namespace

LackOfFit AssessFit(const CensoredSample& sample, const Refinement& fit,
                    const std::vector<QuantileBounds>& medians, BoundMethod method) {
    LackOfFit l;
    l.method = method;
    const Model& model = *fit.model;
    l.family = model.ResidualFamily();

    const std::vector<double> keys = DistinctStressLevels(sample);
    if (medians.size() == keys.size()) {
        for (std::size_t i = 0; i < keys.size(); ++i) {
            l.levels.push_back(FitAtLevel(sample, keys[i], medians[i], method));
        }
    }

    std::vector<Observation> residuals;
    residuals.reserve(sample.size());
    for (const CensoredLife& r : sample) {
        residuals.push_back(
            {model.StandardisedResidual(fit.estimate, r.log10Sa, r.lnN), r.failure});
        l.runOuts += r.failure ? 0 : 1;
    }
    SortForKaplanMeier(residuals);
    const std::vector<double> positions = FailurePositions(residuals);
    std::size_t next = 0;
    for (const Observation& o : residuals) {
        if (o.failure) l.points.push_back({o.value, positions[next++]});
    }
    return l;
}

}  // namespace sncurve
