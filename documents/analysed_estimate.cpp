#include "documents/analysed_estimate.hpp"

namespace sncurve {

AnalysedEstimate EstimateOf(const RunAnalysis& a, const DesignAnalysis* design) {
    if (design == nullptr || design->fit.model == a.refined.model) {
        return {&a.refined, a.parameters, a.logLikelihood, true};
    }
    return {&design->fit, design->estimate, -design->fit.atEstimate.value, false};
}

}  // namespace sncurve
