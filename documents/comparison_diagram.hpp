#pragma once

#include <string>
#include <vector>

#include "documents/quantity_text.hpp"
#include "inference/condition_comparison.hpp"

namespace sncurve {

// A standalone SVG document of the groups of a comparison in one S-N diagram: N across and Sa up,
// both logarithmic; each group's records in its own marker and colour (failures filled, run-outs
// open with an arrow to the right); each group's median line over its tested range by the curve
// the comparison says to use under its first line (each group's own, the common-slope curves, or
// the one curve for all, drawn once in black); a title and a legend naming the groups. The
// groups' names and the units are escaped, so the document is well-formed XML.
std::string DrawComparisonDiagram(const ConditionComparison& comparison,
                                  const std::vector<TestGroup>& groups, const Units& units);

}  // namespace sncurve
