#pragma once

#include "cli/data_source.hpp"
#include "cli/run_products.hpp"
#include "cli/run_request.hpp"
#include "cli/run_texts.hpp"
#include "cli/run_writer.hpp"
#include "search/driver.hpp"

namespace sncurve {

// How far a run goes and what it composes.
struct RunSteps {
    bool analyse = true;  // false: the records and the search alone
    TextSet texts{};      // composed after the analysis
    // Checked once the inputs are read, before the search, so that a wrong name is reported
    // at once; none: no check.
    const RunFiles* outputs = nullptr;
    EstimationProgress* progress = nullptr;  // counts the search's finished repetitions
};

// Runs the request on the records of `source`: reads and checks them (and the result file when
// the request reads one), checks `steps.outputs`, searches (the ten repetitions, their result
// file read back as the report reads it), analyses, runs the design analysis when the request
// asks for one and a text needs it, computes the standards' recipes it names (beside the design
// analysis) when a text needs them, and composes the texts. Writes nothing. Stops at the first
// fault, keeping what it made before.
RunProducts ComputeRun(const RunRequest& request, const DataSource& source, const RunSteps& steps);

}  // namespace sncurve
