#include "inference/fixed_values_check.hpp"

#include <algorithm>

#include "base/text_format.hpp"
#include "inference/identification.hpp"
#include "model/parameter_box.hpp"
#include "numeric/chi_square.hpp"

namespace sncurve {
std::optional<FixedValuesTest> TestFixedValues(const Refinement& held, const Refinement& free) {
    const int degrees = FreeParameters(*free.model) - FreeParameters(*held.model);
    if (!held.converged || !free.converged || degrees <= 0) return std::nullopt;
    FixedValuesTest t;
    // The costs are negative log-likelihoods; a free fit that stopped lower than the held one
    // found a poorer maximum, and the values are not rejected.
    t.statistic = std::max(0.0, 2.0 * (held.atEstimate.value - free.atEstimate.value));
    t.degreesOfFreedom = degrees;
    t.pValue = ChiSquareUpperTail(t.statistic, degrees);
    return t;
}

std::optional<Caution> FixedRejectedCaution(const FixedValuesTest& test) {
    if (!(test.pValue < kFixedValuesLevel)) return std::nullopt;
    Caution c;
    c.code = kFixedRejectedCode;
    c.sentence = FormatText(
        "The data reject the values fixed by --fix: the likelihood-ratio test against the free "
        "fit gives %.4g on %d degree%s of freedom, %s, below %g; the figures rest on values "
        "the data contradict, and the lowest of the methods' bounds is given.",
        test.statistic, test.degreesOfFreedom, test.degreesOfFreedom == 1 ? "" : "s",
        PValueText(test.pValue).c_str(), kFixedValuesLevel);
    c.withholdsBounds = false;
    return c;
}

std::string PValueText(double p) {
    return p > 0.0 ? FormatText("p = %.2g", p) : std::string("p < 1e-300");
}

}  // namespace sncurve
