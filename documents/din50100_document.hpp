#pragma once

#include <nlohmann/json_fwd.hpp>

#include "inference/din50100_comparison.hpp"
#include "inference/din50100_evaluation.hpp"

namespace sncurve {

// The "din50100" section of the JSON document: the standard and its methods, the finite-life
// line with its pearl string, the horizons with their probit line, the knee, the fit beside it
// and the cautions. Every number at full precision; a figure the data leave undefined, or that
// is not a finite number, is null and a caution says why.
nlohmann::ordered_json Din50100Section(const Din50100Evaluation& e, const Din50100Comparison& fit);

}  // namespace sncurve
