#pragma once

#include <string>
#include <vector>

#include "cli/command_line.hpp"

namespace sncurve {

// Parses sncurve's arguments (those after the program name): the options both programs take,
// the search's own (its iterations and its result file), and the comparison's (further data
// files, --group, --reference).
CommandLine ParseArgumentMode(const std::vector<std::string>& args);

// Runs the program from its arguments (those after the program name), without questions and
// without waiting for a key: loads the data, runs the ten repetitions, writes the result file as
// the dialogue would, analyses it and writes the requested outputs and a short summary. Returns
// the exit status: 0 after a run or the help, 1 on a data or run error, 2 on a usage error.
// Several data files or --group run the comparison of groups instead (RunComparison).
int ArgumentMain(const std::vector<std::string>& args);

}  // namespace sncurve
