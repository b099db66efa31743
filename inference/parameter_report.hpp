#pragma once

#include <vector>

#include "inference/refine.hpp"
#include "inference/uncertainty.hpp"

namespace sncurve {

// One parameter of a refined estimate, as the texts and the JSON document state it.
struct ParameterReport {
    const char* name = "";  // the model's name of it (Model::ParameterNames)
    const char* key = "";   // its key in the JSON document (Model::ParameterKeys)
    double value = 0.0;
    bool fixed = false;         // held at a given value (--fix): not estimated
    bool heldByModel = false;   // fixed, by the model itself rather than by --fix
    bool flat = false;          // the likelihood has no curvature in it: no standard error
    bool onBound = false;       // the refinement holds it on a bound of the model's box
    bool onLowerBound = false;  // which one, when onBound
    bool risesBeyond = false;   // onBound, and the likelihood still rises across the bound
    bool hasInterval = false;   // free, and the information of the free parameters invertible
    double standardError = 0.0;
    // 95 % Wald interval; for a positive scale (Model::IsLogScale) on the log scale,
    // exp(ln x +- z se / x), which stays positive.
    double lower = 0.0;
    double upper = 0.0;
    bool crossesBound = false;  // the interval reaches beyond a bound of the box
};

// The parameters of the fit, in the order of its model, with their standard errors and Wald
// intervals from `uncertainty` (of the same fit).
std::vector<ParameterReport> ReportParameters(const Refinement& fit,
                                              const Uncertainty& uncertainty);

}  // namespace sncurve
