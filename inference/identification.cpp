#include "inference/identification.hpp"

#include "base/text_format.hpp"
#include "model/fixed_parameters.hpp"

namespace sncurve {

int FreeParameters(const Model& model) {
    const ParameterBox box = model.Box();
    return static_cast<int>((box.lower.array() < box.upper.array()).count());
}

std::string DesignShortfall(const Model& model, int freeParameters, const CensoredSample& sample) {
    const auto tests = static_cast<int>(sample.size());
    if (tests < freeParameters + kTestsBeyondParameters) {
        return FormatText("%d test%s for %d free parameters, fewer than %d", tests,
                          tests == 1 ? "" : "s", freeParameters,
                          freeParameters + kTestsBeyondParameters);
    }
    const std::size_t levels = DistinctStressLevels(sample).size();
    if (model.HasFatigueLimit() && model.LimitVaries() && levels < kLeastRandomLimitLevels) {
        return FormatText("%zu stress level%s, fewer than the %zu a random fatigue limit needs",
                          levels, levels == 1 ? "" : "s", kLeastRandomLimitLevels);
    }
    return {};
}

std::string IdentificationFault(const Refinement& fit, int freeParameters,
                                const CensoredSample& sample) {
    std::string shortfall = DesignShortfall(*fit.model, freeParameters, sample);
    if (!shortfall.empty()) return shortfall;
    for (const Eigen::Index k :
         {fit.model->ScatterParameter(), fit.model->LimitScatterParameter()}) {
        const auto j = static_cast<std::size_t>(k);
        if (k >= 0 && j < fit.onBound.size() && fit.onBound[j] && !IsFixed(*fit.model, k)) {
            return FormatText("its scatter %s on a bound of the search",
                              fit.model->ParameterNames()[j]);
        }
    }
    return {};
}

}  // namespace sncurve
