#include "inference/failed_fit.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/text_format.hpp"

namespace sncurve {

bool FitFailed(const Refinement& fit) {
    return fit.stop == NewtonStop::kNotFinite || !std::isfinite(fit.atEstimate.value);
}

Caution FailedFitCaution(const DesignAnalysis& a) {
    std::string fitted;
    for (const ModelChoice& c : a.models) {
        if (!c.converged) continue;
        fitted += (fitted.empty() ? "" : ", ") + std::string(c.model->Name());
    }
    const std::string name(a.fit.model->Name());
    const std::string others =
        fitted.empty()
            ? std::string("no model of the table could be fitted either")
            : FormatText("the models that did fit: %s (--model NAME analyses one)", fitted.c_str());
    Caution c;
    c.code = kFailedFitCode;
    c.sentence = FormatText(
        "The %s model cannot be fitted to these data: its refinement stopped with %s, so no "
        "estimate, curve or strength of it is given; %s.",
        name.c_str(), DescribeNewtonStop(a.fit.stop), others.c_str());
    c.withholdsBounds = true;
    return c;
}

bool NothingFitted(const DesignAnalysis& a) {
    return FitFailed(a.fit) && std::none_of(a.models.begin(), a.models.end(),
                                            [](const ModelChoice& c) { return c.converged; });
}

}  // namespace sncurve
