#pragma once

#include <Eigen/Core>
#include <optional>
#include <vector>

#include "inference/curve_terms.hpp"
#include "inference/design_analysis.hpp"
#include "inference/evidence_cautions.hpp"
#include "inference/refine.hpp"
#include "model/censored_sample.hpp"
#include "model/model.hpp"

namespace sncurve {

// One sample of a comparison (a group, or every group pooled) under one line, as a single data
// set would be analysed: the checks of its evidence, and with design options its design line and
// its fatigue strengths at the reference lives. No bootstrap: the bounds are the profile
// likelihood's, or the lowest of Wald's and the profile's where a caution stands.
struct GroupDesign {
    Refinement fit;
    // The checks of a single data set, in the order they ran; empty when all pass.
    std::vector<Caution> cautions;
    DesignBasis basis = DesignBasis::kProfile;
    // Whether design options were given: the design line and the strengths below are computed.
    bool designed = false;
    double designProbability = 0.0;      // P of the design line
    double designConfidence = 0.0;       // C of the design line and of the strengths' bounds
    std::vector<double> referenceLives;  // cycles of the strengths sought
    // The one-sided lower bounds of N_P at each tested level, by decreasing Sa (Wald and profile).
    std::vector<QuantileBounds> designPoints;
    // k, C of the median and of N_P, and the design line through the lowest of designPoints;
    // none without design options, where the model is not a line or where the fit failed.
    std::optional<CurveTerms> terms;
    // One per reference life, in their order, when the tests have two levels or more.
    std::vector<LifeStrength> strengths;
};

// Refines the model's fit to the sample from `start` (the estimate of the nested fit, which the
// refinement keeps) and checks it; with `options`, also bounds its design line and finds its
// strengths at options->referenceLives, at options->designProbability and designConfidence.
GroupDesign AnalyseGroupDesign(const Model& model, const CensoredSample& sample,
                               const Eigen::VectorXd& start, const DesignOptions* options);

}  // namespace sncurve
