#pragma once

#include <string>

#include "documents/quantity_text.hpp"
#include "inference/design_analysis.hpp"

namespace sncurve {

// The full tables of the design analysis, which --details adds to the short summary: the design
// curve, the bounds of the quantile curves at the tested stress amplitudes, the fatigue strength
// at each reference life, the parameters' intervals with the bootstrap's bias of the scatter, the
// log-normal alternative and the table of models. Headings name `units`; each section starts
// with an empty line.
std::string FormatDesignAnalysis(const DesignAnalysis& a, const Units& units);

}  // namespace sncurve
