#pragma once

#include <string>
#include <vector>

#include "cli/command_line.hpp"
#include "cli/comparison_run.hpp"
#include "cli/pipeline.hpp"

namespace sncurve {

// The pipeline request of the argument mode's options: a search, its result file and the outputs
// the options name.
PipelineRequest ArgumentRequest(const ArgumentOptions& options);

// The comparison request of a command line that names several groups (IsComparison).
ComparisonRequest ComparisonArguments(const CommandLine& line);

// Runs the program from its arguments (those after the program name), without questions and
// without waiting for a key: loads the data, runs the ten repetitions, writes the result file as
// the dialogue would, analyses it and writes the requested outputs and a short summary. Returns
// the exit status: 0 after a run or the help, 1 on a data or run error, 2 on a usage error.
int ArgumentMain(const std::vector<std::string>& args);

}  // namespace sncurve
