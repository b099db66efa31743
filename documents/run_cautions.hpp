#pragma once

#include <vector>

#include "inference/design_analysis.hpp"
#include "inference/run_analysis.hpp"

namespace sncurve {

// The cautions the texts add to the checks of the evidence (inference/evidence_cautions.hpp),
// which cover few failures and a parameter on a bound: a refinement that did not finish and a
// model clearly beaten by another; each one sentence with its code.
std::vector<Caution> AnalysisCautions(const RunAnalysis& a, const DesignAnalysis* design);

// Every caution of a run, as the texts give them: the checks of the evidence (of the design
// analysis where there is one), then AnalysisCautions.
std::vector<Caution> RunCautions(const RunAnalysis& a, const DesignAnalysis* design);

}  // namespace sncurve
