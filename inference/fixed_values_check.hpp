#pragma once

#include <optional>

#include "inference/caution_codes.hpp"
#include "inference/evidence_cautions.hpp"
#include "inference/refine.hpp"

namespace sncurve {

// The likelihood-ratio test of the values --fix holds against the free fit of the same model.
struct FixedValuesTest {
    double statistic = 0.0;    // 2 (log-likelihood of the free fit - of the held one), >= 0
    int degreesOfFreedom = 0;  // the parameters held that the free fit estimates
    double pValue = 1.0;       // chi-square upper tail
};

// The level below which the data reject the fixed values.
inline constexpr double kFixedValuesLevel = 0.05;

// The test of `held` (a fit with parameters held) against `free` (the same model's free fit);
// none where either did not converge or nothing is held.
std::optional<FixedValuesTest> TestFixedValues(const Refinement& held, const Refinement& free);

// The caution where the test rejects the fixed values at kFixedValuesLevel: the figures then rest
// on values the data contradict.
std::optional<Caution> FixedRejectedCaution(const FixedValuesTest& test);

// A p-value as the texts write it: "p = 0.012", or "p < 1e-300" where it underflows.
std::string PValueText(double p);

}  // namespace sncurve
