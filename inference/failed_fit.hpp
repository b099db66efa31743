#pragma once

#include "inference/caution_codes.hpp"
#include "inference/design_analysis.hpp"

namespace sncurve {

// Whether the refinement found no point of finite likelihood: its estimate is where it started,
// not a fit, and no figure follows from it.
bool FitFailed(const Refinement& fit);

// The caution of an analysis whose model could not be fitted: why, that nothing of that model is
// given, and the models of the table that did fit (or that none did).
Caution FailedFitCaution(const DesignAnalysis& a);

// Whether the analysis leaves nothing to use: its model could not be fitted (FitFailed of its fit)
// and no model of its table converged.
bool NothingFitted(const DesignAnalysis& a);

}  // namespace sncurve
