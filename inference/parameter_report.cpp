/*
 * Turns a refined fit and its uncertainty into one flat record per parameter. The flags are
 * settled first, because they decide whether an interval is filled in at all; without one, the
 * standard error and limits keep their defaults.
 */
#include "inference/parameter_report.hpp"

#include <cmath>
#include <cstddef>

#include "inference/uncertainty.hpp"
#include "model/box_place.hpp"
#include "model/fixed_parameters.hpp"

namespace sncurve {
namespace {

// Two-sided 95 % quantile of the standard normal distribution.

}  // namespace

std::vector<ParameterReport> ReportParameters(const Refinement& fit, const Uncertainty& u) {
    const Model& model = *fit.model;
    const ParameterBox box = model.Box();
    std::vector<ParameterReport> reports(static_cast<std::size_t>(model.Size()));
    for (std::size_t k = 0; k < reports.size(); ++k) {
        const auto e = static_cast<Eigen::Index>(k);
        ParameterReport& r = reports[k];
        r.name = model.ParameterNames()[k];
        r.key = model.ParameterKeys()[k];
        r.value = fit.estimate[e];
        r.fixed = IsFixed(model, e);
        r.heldByModel = r.fixed && model.FixableBox().lower[e] < model.FixableBox().upper[e];
        r.flat = u.parameter.size() > k && u.parameter[k].flat;
        r.onBound = fit.onBound[k];
        r.onLowerBound = r.onBound && OnBound(r.value, box.lower[e]);
        // The cost falls outwards: downwards at the lower bound, upwards at the upper one.
        const double outwards = r.onLowerBound ? -1.0 : 1.0;
        // At an upper bound a gradient of -0.3 gives a negative product: the cost would go on
        // falling past the bound.
        r.risesBeyond = r.onBound && !r.fixed && outwards * fit.atEstimate.gradient[e] < 0.0;
        r.hasInterval = u.invertible && !r.onBound && !r.flat;
        // From here on parameter[k] is read without the size check made for flat, so an invertible
        // result must hold an entry for every parameter.
        if (!r.hasInterval) continue;
        r.standardError = u.parameter[k].standardError;
        if (model.IsLogScale(e)) {
            const double halfWidth = kZ95 * r.standardError / r.value;
            r.lower = std::exp(std::log(r.value) - halfWidth);
            r.upper = std::exp(std::log(r.value) + halfWidth);
        } else {
            r.lower = u.parameter[k].waldLower;
            r.upper = u.parameter[k].waldUpper;
        }
        // Strict comparisons, so an interval ending exactly on a bound does not cross it.
        r.crossesBound = r.lower < box.lower[e] || r.upper > box.upper[e];
    }
    return reports;
}

}  // namespace sncurve
