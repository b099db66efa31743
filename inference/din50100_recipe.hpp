#pragma once

#include "inference/din50100_evaluation.hpp"
#include "inference/standard_recipes.hpp"
#include "model/censored_sample.hpp"

namespace sncurve {

inline constexpr char kDin50100RecipeName[] = "din50100";
// The failures above the highest run-out level that the line and its scatter need, so that
// neither passes exactly through its points.
inline constexpr int kDin50100LeastFailures = 3;

// The design curve of DIN 50100 at options.survival, read from `evaluation` (the run's own
// evaluation of the data, null when the data have no horizons): the pearl string's finite-life line
// moved by k = z(survival) times its scatter s of log10 N (s = 1 / the probit slope), down to the
// knee where it meets the horizons' fatigue strength moved by the same quantile of their probit
// line, horizontal beyond. An estimate: no confidence. The slope is always the data's.
StandardResult ComputeDin50100Recipe(const CensoredSample& sample,
                                     const Din50100Evaluation* evaluation,
                                     const StandardOptions& options);

}  // namespace sncurve
