#include "inference/curve_terms.hpp"

#include <cmath>
#include <limits>

namespace sncurve {
namespace {

// ln C of N_p: at Sa = 1 the line's life is C itself.
double LogConstant(const Model& model, const Eigen::VectorXd& estimate, double prob) {
    return model.LogQuantileLife(estimate, 0.0, prob).value;
}

// C of N_p; infinite where it overflows a double.
double Constant(const Model& model, const Eigen::VectorXd& estimate, double prob) {
    return std::exp(LogConstant(model, estimate, prob));
}

}  // namespace

std::optional<CurveTerms> LineTerms(const Model& model, const Eigen::VectorXd& estimate) {
    const std::optional<double> slope = model.Slope(estimate);
    if (!slope) return std::nullopt;
    CurveTerms t;
    t.slope = *slope;
    t.medianC = Constant(model, estimate, 0.5);
    t.log10MedianC = LogConstant(model, estimate, 0.5) / std::log(10.0);
    t.quantileC = std::numeric_limits<double>::quiet_NaN();
    t.designC = std::numeric_limits<double>::quiet_NaN();
    t.log10QuantileC = std::numeric_limits<double>::quiet_NaN();
    t.log10DesignC = std::numeric_limits<double>::quiet_NaN();
    // The ratio does not depend on the scale; where a constant overflows it is taken from their
    // logarithms, whose difference is the scatter parameter's alone.
    const double high = Constant(model, estimate, 0.9);
    const double low = Constant(model, estimate, 0.1);
    t.lifeScatter =
        std::isnormal(high) && std::isnormal(low)
            ? high / low
            : std::exp(LogConstant(model, estimate, 0.9) - LogConstant(model, estimate, 0.1));
    t.stressScatter = std::pow(t.lifeScatter, 1.0 / t.slope);
    return t;
}

std::optional<CurveTerms> LineTerms(
    const Refinement& fit, double designProbability,
    std::initializer_list<const std::vector<QuantileBounds>*> points, DesignBasis basis) {
    std::optional<CurveTerms> t = LineTerms(*fit.model, fit.estimate);
    if (!t) return t;
    t->quantileC = Constant(*fit.model, fit.estimate, designProbability);
    t->log10QuantileC = LogConstant(*fit.model, fit.estimate, designProbability) / std::log(10.0);
    for (const std::vector<QuantileBounds>* place : points) {
        for (const QuantileBounds& b : *place) {
            const double bound = DesignLower(b, basis);
            if (!std::isfinite(bound) || !(bound > 0.0)) continue;
            // The line of slope k through this bound; the lowest of them lies below them all.
            // Its logarithm holds where C itself overflows.
            const double c = bound * std::pow(b.Sa, t->slope);
            if (std::isnan(t->designC) || c < t->designC) t->designC = c;
            const double logC = std::log10(bound) + t->slope * std::log10(b.Sa);
            if (std::isnan(t->log10DesignC) || logC < t->log10DesignC) t->log10DesignC = logC;
        }
    }
    return t;
}

std::optional<CurveTerms> LineTerms(const DesignAnalysis& a) {
    return LineTerms(a.fit, a.options.designProbability,
                     {&a.designCurve.atLevels, &a.designCurve.onGrid}, a.designBasis);
}

}  // namespace sncurve
