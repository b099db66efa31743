#pragma once

#include <string>
#include <vector>

#include "inference/evidence_cautions.hpp"

namespace sncurve {

// One "CAUTION: ..." line per caution, wrapped to the text's width with an indent; empty when
// there are none. Both programs print it at the top of their text.
std::string FormatCautions(const std::vector<Caution>& cautions);

}  // namespace sncurve
