#pragma once

#include <string>
#include <vector>

#include "base/result.hpp"
#include "cli/run_products.hpp"
#include "cli/run_request.hpp"

namespace sncurve {

// The data files of a comparison's request: dataPath, then the further ones.
std::vector<std::string> ComparisonDataPaths(const RunRequest& request);

// Loads the groups of a comparison's request (IsComparison), checks them, compares them and
// composes the texts it asks for: the JSON document (jsonPath), the diagram (svgPath) and the
// summary (unless quiet). Writes nothing. The fault's kind kUsage is a --reference that names
// no group; kData and kFile are the data's.
Result<RunTexts, RunFault> ComposeComparison(const RunRequest& request);

// Runs a comparison's request: checks its outputs against its data files and each other, composes
// the texts and writes them through the run's writer, the summary on standard output (on
// standard error when an output goes there). Messages go to standard error; returns the exit
// status: 0, 1 for the data or a file, 2 for outputs that collide or an unknown --reference.
int RunComparison(const RunRequest& request);

}  // namespace sncurve
