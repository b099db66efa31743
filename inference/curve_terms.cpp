#include "inference/curve_terms.hpp"

#include <cmath>
#include <limits>

namespace sncurve {
namespace {

// C of N_p: at Sa = 1 the line's life is C itself.
double Constant(const Model& model, const Eigen::VectorXd& estimate, double prob) {
    return std::exp(model.LogQuantileLife(estimate, 0.0, prob).value);
}

}  // namespace

std::optional<CurveTerms> LineTerms(const Model& model, const Eigen::VectorXd& estimate) {
    const std::optional<double> slope = model.Slope(estimate);
    if (!slope) return std::nullopt;
    CurveTerms t;
    t.slope = *slope;
    t.medianC = Constant(model, estimate, 0.5);
    t.quantileC = std::numeric_limits<double>::quiet_NaN();
    t.designC = std::numeric_limits<double>::quiet_NaN();
    t.lifeScatter = Constant(model, estimate, 0.9) / Constant(model, estimate, 0.1);
    t.stressScatter = std::pow(t.lifeScatter, 1.0 / t.slope);
    return t;
}

std::optional<CurveTerms> LineTerms(const DesignAnalysis& a) {
    std::optional<CurveTerms> t = LineTerms(*a.fit.model, a.fit.estimate);
    if (!t) return t;
    t->quantileC = Constant(*a.fit.model, a.fit.estimate, a.options.designProbability);
    for (const auto* points : {&a.designCurve.atLevels, &a.designCurve.onGrid}) {
        for (const QuantileBounds& b : *points) {
            const double bound = OneSidedLower(b, a.designMethod);
            if (!std::isfinite(bound) || !(bound > 0.0)) continue;
            // The line of slope k through this bound; the lowest of them lies below them all.
            const double c = bound * std::pow(b.Sa, t->slope);
            if (std::isnan(t->designC) || c < t->designC) t->designC = c;
        }
    }
    return t;
}

}  // namespace sncurve
