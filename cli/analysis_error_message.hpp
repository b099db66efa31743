#pragma once

#include <string>

namespace sncurve {

enum class AnalysisError;

// One line saying why the run of the data file `dataPath` cannot be analysed.
std::string DescribeAnalysisError(AnalysisError error, const std::string& dataPath);

}  // namespace sncurve
