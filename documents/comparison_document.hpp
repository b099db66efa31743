#pragma once

#include <string>

#include "inference/condition_comparison.hpp"

namespace sncurve {

// Version of the comparison document's layout; it grows when a key changes meaning or goes away.
inline constexpr int kComparisonDocumentSchema = 1;

// The machine-readable account of a comparison, as text in the form of the run document (two
// spaces of indent, a final line feed, numbers that read back as the same double): the object
// "comparison" with the groups, and for each line its four fits, four tests, factors and the curve
// to use; a value that is not a finite number is null, and the array "notes" says why. It names
// the groups and nothing of the files they came from, so groups from several files and from one
// table with a group column give the same bytes.
std::string ComparisonDocumentText(const ConditionComparison& comparison);

}  // namespace sncurve
