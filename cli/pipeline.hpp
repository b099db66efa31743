#pragma once

#include "cli/command_line.hpp"
#include "cli/run_request.hpp"

namespace sncurve {

// Runs the request of either program on its data file: checks every output against every input
// and every other output, computes the run, writes the outputs and prints the summary. Messages
// go to standard error. Returns the exit status: 0; 1 after a message; 2 when outputs collide.
int RunPipeline(const RunRequest& request);

// Prints the help or the usage error of `line`, or runs its request. Returns the exit status: 0
// after a run or the help, 1 on a data or run error, 2 on a usage error.
int RunCommandLine(const CommandLine& line);

}  // namespace sncurve
