#pragma once

#include "inference/evidence_cautions.hpp"
#include "inference/pass_fail_likelihood.hpp"

namespace sncurve {

// The cautions of the finite-life and horizon evaluation, each naming the figures it leaves out.
// Codes: no_horizons, one_horizon, horizons_one_outcome, probit_slope, sd_extrapolated,
// few_finite_levels, finite_slope, no_life_scatter; those of the exact likelihood of the
// horizons' outcomes start with likelihood_.
Caution NoHorizonsCaution();
Caution OneHorizonCaution(double Sa);
Caution HorizonsOneOutcomeCaution(int tests, bool allFailed);
Caution ProbitSlopeCaution();
Caution SdExtrapolatedCaution(double SD, double lowestSa, double highestSa);
Caution FewFiniteLevelsCaution(int levels);
Caution FiniteSlopeCaution();
Caution NoLifeScatterCaution();
Caution HorizonLikelihoodCaution(PassFailCaution caution);

}  // namespace sncurve
