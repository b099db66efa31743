#pragma once

#include <span>
#include <string>
#include <vector>

#include "model/data_table.hpp"
#include "model/param_vector.hpp"

namespace sncurve {

// A standalone SVG document of the S-N diagram: N horizontal and Sa vertical,
// both logarithmic; the records (at least one) as markers (failures filled, run-outs open
// with an arrow to the right); the quantile lines N_p(Sa) of p for every
// probability (the median solid, the others dashed); a legend; and a title
// with the parameters. `source` names the data in a second title line.
// Every Sa and N must be positive.
std::string DrawSnDiagram(std::span<const TestRecord> table, const ParamVector& p,
                          const std::vector<double>& probabilities, const std::string& source);

}  // namespace sncurve
