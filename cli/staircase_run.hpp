#pragma once

#include "cli/data_source.hpp"
#include "cli/run_computation.hpp"
#include "cli/run_products.hpp"
#include "cli/run_request.hpp"

namespace sncurve {

// The computation of a request whose data are a staircase test: reads the records in test
// order (a table's order column, else the file's order), checks the outputs, evaluates the
// staircase and composes its texts (the summary with the details after --details, the JSON
// document, the diagram). No search runs and no result file is made. Writes nothing.
RunProducts ComputeStaircaseRun(const RunRequest& request, const DataSource& source,
                                const RunSteps& steps);

}  // namespace sncurve
