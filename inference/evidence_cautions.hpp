#pragma once

#include <string>
#include <vector>

#include "inference/bootstrap.hpp"
#include "inference/caution_codes.hpp"
#include "inference/refine.hpp"
#include "inference/uncertainty.hpp"
#include "model/censored_sample.hpp"

namespace sncurve {

// The data or the fit cannot carry a confidence bound as well as the methods assume.
struct Caution {
    const char* code = "";  // a fixed key for documents, such as "few_failures"
    std::string sentence;   // why, in one sentence for the reader
    // True: the data identify the curve too poorly for any bound to mean what it says, so none
    // is quoted. False: bounds are given, the most conservative of them, with this caution.
    bool withholdsBounds = false;
};

// At least this many failures, and of specimens, before a bound is quoted without a caution.
inline constexpr int kLeastFailures = 3;
inline constexpr int kLeastSpecimens = 8;
// A standard error above this share of its estimate (or infinite) leaves the parameter unknown.
inline constexpr double kLargestRelativeError = 1.0;
// The largest share of bootstrap replicates that may be left out of a bootstrap-t bound.
inline constexpr double kLargestLeftOutShare = 0.05;

// The cautions of a fit, in the order the checks run: failures, stress levels, specimens, the
// information and the standard errors, parameters on a bound, a line that rises, and, when
// `bootstrap` is given and ran, the replicates left out. Empty when every check passes.
std::vector<Caution> AssessEvidence(const CensoredSample& sample, const Refinement& fit,
                                    const Uncertainty& uncertainty,
                                    const BootstrapResult* bootstrap);

// Whether the cautions say that the data do not fix the slope (every test, or every failure, at
// one stress level): no slope, and nothing that rests on it, is printed.
bool SlopeUndetermined(const std::vector<Caution>& cautions);

// Whether one of the cautions withholds every bound.
bool WithholdsBounds(const std::vector<Caution>& cautions);

}  // namespace sncurve
