#pragma once

#include <span>

#include "inference/design_analysis.hpp"
#include "inference/parameter_report.hpp"
#include "inference/run_analysis.hpp"

namespace sncurve {

// The estimate every document states: of the design analysis's model, or without a design
// analysis of the Weibull line the search estimates.
struct AnalysedEstimate {
    const Refinement* fit = nullptr;
    std::span<const ParameterReport> parameters;  // in the order of fit->model
    double logLikelihood = 0.0;
    // The fit is the refinement of the search's best repetition: its log-likelihood is that of
    // the search's cost, and the search's gap and verdict belong to it.
    bool fromSearch = true;
};

// The estimate of the run: the design analysis's fit, unless that is the run's own refinement or
// there is no design analysis. Refers into `a` and `design`.
AnalysedEstimate EstimateOf(const RunAnalysis& a, const DesignAnalysis* design);

}  // namespace sncurve
