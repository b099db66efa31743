#pragma once

#include <string>

#include "inference/design_analysis.hpp"

namespace sncurve {

// A standalone SVG document of the probability plot of the analysed model's standardised
// residuals (DesignAnalysis::lackOfFit): each failure at its residual across and at the quantile
// of its Kaplan-Meier plotting position down the side, both on the scale of the residuals'
// family (the side labelled in probabilities), with the straight line y = x along which the
// model puts them. `source` names the data in the title and is escaped, so the document is
// well-formed XML.
std::string DrawProbabilityPlot(const DesignAnalysis& analysis, const std::string& source);

}  // namespace sncurve
