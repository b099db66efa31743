#include "inference/group_design.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "inference/failed_fit.hpp"
#include "inference/quantile_bounds.hpp"
#include "inference/strength_at_life.hpp"
#include "inference/uncertainty.hpp"

namespace sncurve {
namespace {

// Without a bootstrap the design quotes the profile likelihood, the lowest of the methods where a
// caution stands, and nothing where one withholds the bounds.
DesignBasis BasisOf(const std::vector<Caution>& cautions) {
    if (WithholdsBounds(cautions)) return DesignBasis::kNone;
    return cautions.empty() ? DesignBasis::kProfile : DesignBasis::kLowest;
}

// The one-sided lower bounds of N_p at log10 Sa by Wald and the profile likelihood.
QuantileBounds LowerBounds(const QuantileBounder& bounder, double log10Sa, double prob) {
    QuantileBounds b;
    b.Sa = std::pow(10.0, log10Sa);
    b.prob = prob;
    b.life =
        std::exp(bounder.Fit().model->LogQuantileLife(bounder.Fit().estimate, log10Sa, prob).value);
    b.wald.oneSidedLower = std::exp(bounder.LogOneSidedLower(BoundMethod::kWald, log10Sa, prob));
    b.profile.oneSidedLower =
        std::exp(bounder.LogOneSidedLower(BoundMethod::kProfile, log10Sa, prob));
    b.wald.available = !std::isnan(b.wald.oneSidedLower);
    b.profile.available = !std::isnan(b.profile.oneSidedLower);
    return b;
}

}  // namespace

GroupDesign AnalyseGroupDesign(const Model& model, const CensoredSample& sample,
                               const Eigen::VectorXd& start, const DesignOptions* options) {
    GroupDesign d;
    d.fit = RefineEstimate(model, sample, start);
    const Refinement& fit = d.fit;
    Uncertainty uncertainty;
    if (fit.converged && !FitFailed(fit)) {
        uncertainty = EstimateUncertainty(fit.atEstimate.hessian, fit.estimate, fit.onBound);
    }
    d.cautions = AssessEvidence(sample, fit, uncertainty, nullptr);
    d.basis = BasisOf(d.cautions);
    if (options == nullptr) return d;
    d.designed = true;
    d.designProbability = options->designProbability;
    d.designConfidence = options->designConfidence;
    d.referenceLives = options->referenceLives;
    if (FitFailed(fit)) return d;

    const QuantileBounder bounder(sample, fit, uncertainty, nullptr, options->designConfidence);
    const std::vector<double> levels = DistinctStressLevels(sample);
    // A line's bounds widen away from the middle of the data, so the lowest line through them
    // rests on a tested level: the levels alone place the design line.
    if (d.basis != DesignBasis::kNone) {
        for (double x : levels) {
            d.designPoints.push_back(LowerBounds(bounder, x, d.designProbability));
        }
    }
    d.terms = LineTerms(fit, d.designProbability, {&d.designPoints}, d.basis);
    // The tests of a single level fix no slope: no strength at another life follows from them.
    if (levels.size() >= 2) {
        for (const double life : options->referenceLives) {
            LifeStrength s{FindStrengthAtLife(bounder, fit.estimate, life, 0.5),
                           FindStrengthAtLife(bounder, fit.estimate, life, d.designProbability)};
            for (StrengthAtLife* one : {&s.median, &s.design}) MarkExtrapolation(*one, sample);
            d.strengths.push_back(s);
        }
    }
    return d;
}

}  // namespace sncurve
