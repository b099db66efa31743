#pragma once

#include <string>

#include "documents/staircase_summary.hpp"

namespace sncurve {

// Version of the staircase document's layout.
inline constexpr int kStaircaseDocumentSchema = 1;

// The machine-readable account of a staircase evaluation, as text indented by two spaces and
// ending in a line feed: the schema version, the cautions, the data and units, and the section
// "staircase" with the tests in order, the step and the rule's verdict, and each method's
// figures ("dixon_mood", "iabg", "exact_likelihood"; null where not evaluated). A value that is
// not a finite number (an interval end the likelihood does not close) is null.
std::string StaircaseDocumentText(const StaircaseAnalysis& a, const StaircaseContext& context);

}  // namespace sncurve
