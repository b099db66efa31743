#pragma once

#include <string>

#include "inference/analysis_error.hpp"

namespace sncurve {

// One line saying why the run of the data file `dataPath` cannot be analysed.
std::string DescribeAnalysisError(AnalysisError error, const std::string& dataPath);

}  // namespace sncurve
