#pragma once

#include "inference/refine.hpp"

namespace sncurve {

// The least cost by which a fit from another start must beat the fit from the model's Start to
// be kept: a maximum found again from elsewhere differs in its last bits alone.
inline constexpr double kBetterFit = 1e-6;

// The maximum-likelihood fit of the model, refined from its Start. For a model with a fatigue
// limit, whose likelihood may have a second maximum at a small scatter of the life, also from
// points across that scatter down to near its lower bound (the other parameters first fitted with
// it held there); the converged fit of the least cost, the one from Start unless another beats it
// by more than kBetterFit.
Refinement FitFromStarts(const Model& model, const CensoredSample& sample);

}  // namespace sncurve
