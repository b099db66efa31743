#pragma once

#include <string>

#include "inference/design_analysis.hpp"

namespace sncurve {

// Why the design's basis gives no lower bound of N_p at `b` (its DesignLower is NaN), in words
// that follow "no lower bound: " in a text or "is null: " in a note. Not for DesignBasis::kNone,
// whose cautions say why.
std::string MissingLifeBound(const QuantileBounds& b, DesignBasis basis);

// The same for the lower bound of the strength `s`.
std::string MissingStrengthBound(const StrengthAtLife& s, DesignBasis basis);

}  // namespace sncurve
